// Pinning: resolving an object's references once it is attached.
#include <mutex>

#include "core_check.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/impl/pin_context.h"
#include "vobcore/impl/ref_impl.h"
#include "vobcore/impl/repository_impl.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

bool VobObjectImpl::pinInternal() {
  if (m_pinStat == PINNED) return true;
  VOB_TRACE_ENTRY(<< "id(" << m_id.print() << ") ");
  // Pins of one repository's objects run under its lookup lock, the lock
  // its loads take too (see VobRepositoryImpl): a cycle pinned from two
  // threads, or a pin inside a load, takes no second lock.
  VobRepositoryImpl& repository = repImpl();
  std::lock_guard<VobMutex> lock(repository.lookupMutex());
  switch (m_pinStat) {
    case PINNED:
      return true;
    // This thread came back here through a cycle of references.
    case PINNING:
      return false;
    case UNPINNED:
      break;
    default:
      VOBCORE_CHECK(false, "Internal error: m_pinStat == PINNING");
  }
  VobPinContext context(repository);
  m_pinStat = PINNING;
  try {
    pinRefs(context);
  } catch (...) {
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Pininning failed" << std::flush;
    m_pinStat = UNPINNED;
    throw;
  }
  m_pinStat = PINNED;
  return true;
}

void VobObjectImpl::pinRefs(VobRepInterface& repository) {
  for (VobRefImpl* ref : getRefs()) ref->pin(repository, m_id);
}

void VobObjectImpl::unpin() {
  m_pinStat = UNPINNED;
  for (VobRefImpl* ref : getRefs()) ref->unpin();
}
