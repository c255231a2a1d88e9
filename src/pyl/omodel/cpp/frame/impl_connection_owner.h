// What messages and inline-service data know of the session that received
// them: it is shared, and it has a connection handle (0 once disconnected).
// A library buffer goes back only while that handle is the one it came on.
#pragma once

#include <cstdint>

#include "frame/impl_shareable.h"

class VelaImplConnectionOwner : public VelaImplShareable {
 public:
  virtual uint32_t connectionHandle() const = 0;
};
