// Reference counts and the raise of an empty counted pointer.
#include "zemutil/ref_count.h"

#include "vobutil/insert.h"
#include "vobutil/trace_stream.h"
#include "zemutil/error_raise.h"
#include "zemutil/number_text.h"
#include "zemutil/rc_names.h"

RAS1_DEFINE_UNIT("ZEM");

void ZemPtrUtils::raiseError(const void* pointerObject, char op) {
  // Any op other than '*' is reported as "->", so a wrong character gives a wrong name, not a
  // failure.
  const char* opText = op == '*' ? "*" : "->";
  VOB_TRACE_ENTRY(<< "this(" << pointerObject << ") op(" << opText << ") ");
  const std::string detail = VobInsert::subst(
      "NULL smart-ptr was dereferenced by %s operator. Contact Orvane Technical Support.",
      VobTextInsert(opText));
  zemThrow(ZEMRC_INTERNAL_ERROR, zemGetRcName(ZEMRC_INTERNAL_ERROR), VOB_RC(ZEMOP_CONVERSION),
           detail.c_str(), 0, __LINE__, "ZemPtrUtils::raiseError", "$Revision: 1.3 $",
           "zemutil/zemsptr", zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
}

void ZemRefUtils::trace(std::ostream& os, const void* pointer, const void* object, uint64_t count) {
  char countText[ZEM_INT64_TEXT_SIZE];
  os << "ZemRef("
     << "ref"
     << "(" << pointer << ") "
     << "ptr"
     << "(" << object << ") "
     << "count"
     << "(" << zemSprintfUint64(countText, count) << ") "
     << ")";
}

ZemRefCountBase::~ZemRefCountBase() = default;
ZemTSRefCountBase::~ZemTSRefCountBase() = default;
ZemRefBase::~ZemRefBase() = default;

void ZemRefBase::addRef() {
  // The test of shared_ comes first, so a shared object's count never moves and neither hook runs
  // for it. Otherwise referenced() runs on each step from 0 to 1, again too after a drop to 0.
  if (!shared_ && ++count_ == 1) referenced();
}

void ZemRefBase::delRef() {
  if (!shared_ && --count_ == 0) unreferenced();
}

void ZemTSRefCountPtrBase::addRef(ZemTSRefCountBase& object) {
  // Relaxed order is enough to add a reference; the ordering that deletion needs is in delRef.
  object.count_.fetch_add(1, std::memory_order_relaxed);
}

void ZemTSRefCountPtrBase::delRef(ZemTSRefCountBase& object) {
  // Only the thread whose decrement reaches 0 deletes.
  if (object.count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete &object;
}

void ZemTURefCountPtrBase::addRef(ZemRefCountBase& object) { ++object.count_; }

void ZemTURefCountPtrBase::delRef(ZemRefCountBase& object) {
  // This count is not atomic, so threads must not change it at the same time.
  if (object.count_-- == 1) delete &object;
}
