#include "hozbase/anchor_probe.h"

#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {

// Kind 5: the name a view of the anchor opens.
AnchorProbe::AnchorProbe() : key_(5), path_(key_.text()) {}

int AnchorProbe::find() const {
  const int rc = path_.probe();
  if (rc != 0) HOZ_ERROR_NOTE("FAILED_CREATEFILEMAPPING, %s %d", key_.name, rc);
  return rc;
}

}  // namespace hoz
