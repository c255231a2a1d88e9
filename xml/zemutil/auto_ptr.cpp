// Raising and tracing of the owning pointer.
#include "zemutil/auto_ptr.h"
#include "vobutil/insert.h"
#include "vobutil/trace_stream.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {
constexpr const char* kRevision = "$Revision: 1.3 $";
}

// Reports a null dereference by throwing, with the address of the pointer object in the trace. An
// op other than '*' is reported as "->".
void zemCheckAutoPtr(const void* pointerObject, char op) {
  const char* opText = op == '*' ? "*" : "->";
  VOB_TRACE_ENTRY(<< "this(" << pointerObject << ") op(" << opText << ") ");
  // Only the trace text depends on the trace level; the throw below happens either way.
  if (trc.on(VOB_TRACE_ERROR))
    trc.os(__LINE__) << "!!! Error - "
                     << "Null auto-ptr "
                     << "This"
                     << "(" << pointerObject << ") "
                     << " dereferenced by " << opText << std::flush;
  const std::string detail = VobInsert::subst(
      "NULL auto-ptr was dereferenced by %s operator. Contact Orvane Technical Support.",
      VobTextInsert(opText));
  zemThrow(ZEMRC_INTERNAL_ERROR, zemGetRcName(ZEMRC_INTERNAL_ERROR), VOB_RC(ZEMOP_CONVERSION),
           detail.c_str(), 0, __LINE__, "zemCheckAutoPtr", kRevision, "zemutil/zemaptr",
           zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
}

// An owning pointer is written as zemauto_ptr(address,1), one that doesn't own as
// zemauto_ptr(address,0).
std::ostream& zemTraceAutoPtr(std::ostream& os, const void* object, bool owns) {
  return os << "zemauto_ptr(" << object << "," << (owns ? 1 : 0) << ")";
}
