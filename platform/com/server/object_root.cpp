/*
 * Records the creating thread, gives back the module lock on destruction when a module is set, and
 * traces foreign-thread use at most once per object. Error-info queries are answered from the
 * coclass's interface table.
 */
#include "com/module.h"
#include "saq/ras1.h"

RAS1_DEFINE_UNIT("com");

namespace com {

ObjectRoot::ObjectRoot() : thread_(std::this_thread::get_id()) {}

ObjectRoot::~ObjectRoot() {
  if (module_) module_->unlock();
}

void ObjectRoot::noteForeignThread() {
  if (foreignNoted_.exchange(true)) return;
  RAS1_DEFINE_FUNCTION(trace);
  if (RAS1_Level(&trace) & 0x80)
    RAS1_Printf(&trace, __LINE__, "Object %p called from a thread other than its creator's",
                static_cast<void*>(this));
}

void lockModule(Module& module) { module.lock(); }

HRESULT SupportErrorInfo::InterfaceSupportsErrorInfo(REFIID iid) {
  for (uint16_t i = 0; i < coclass_.interfaceCount; ++i) {
    // Inherited interfaces count too. S_FALSE is a success code, so callers must compare with
    // S_OK.
    for (const InterfaceInfo* info = coclass_.interfaces[i].info; info; info = info->base)
      if (info->iid == iid) return S_OK;
  }
  return S_FALSE;
}

}  // namespace com
