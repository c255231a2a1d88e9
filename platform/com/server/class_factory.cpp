/*
 * Passes creation requests to the class entry's create function and turns whatever it throws into
 * an HRESULT, while lock requests go to the module's count.
 */
#include "class_factory.h"

#include "../automation/ref_counted.h"

namespace com::detail {

namespace {

class ClassFactory final : public CountedObject<IClassFactory, IID_IClassFactory> {
 public:
  ClassFactory(Module& module, const ClassEntry& entry) : module_(module), entry_(entry) {}

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    try {
      return entry_.create(module_, outer, iid, out);
    } catch (...) {
      return hresultOfException(std::current_exception());
    }
  }
  HRESULT LockServer(int lock) override {
    if (lock)
      module_.lock();
    else
      module_.unlock();
    return S_OK;
  }

 private:
  Module& module_;
  // The entry is copied but the module is only referenced, so the module must outlive each use of
  // the factory.
  ClassEntry entry_;
};

}  // namespace

IClassFactory* newClassFactory(Module& module, const ClassEntry& entry) {
  return new ClassFactory(module, entry);
}

}  // namespace com::detail
