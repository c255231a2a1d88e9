// The node's environment data a thread context keeps once it has been read
// (malloc'd; freed with the context).
#pragma once

#include "pyl/pyl_directory_exit.h"

namespace pyl {

struct PylEnvironmentData {
  PYLNODEREC node;
};

}  // namespace pyl
