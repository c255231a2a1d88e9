// Whether the agent has published its anchor, asked without building a
// view of it. Processes that run while no agent does ask before each
// report, so the name is made once and a missing anchor costs one system
// call and nothing on the heap.
#pragma once

#include "hozbase/kernel_names.h"
#include "oslayer/named_object.h"

namespace hoz {

class AnchorProbe {
 public:
  // The anchor's name under the prefix set now.
  AnchorProbe();

  // 0 when the anchor's published record exists; else the errno, noted as
  // the view's own failed open notes it.
  int find() const;

 private:
  Key key_;
  osl::NamedObjectPath path_;
};

}  // namespace hoz
