#include "class_factory.h"

#include "../automation/ref_counted.h"

namespace com::detail {

namespace {

class ClassFactory final : public IClassFactory {
 public:
  ClassFactory(Module& module, const ClassEntry& entry) : module_(module), entry_(entry) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IClassFactory*>(this);
    refs_.add();
    return S_OK;
  }
  ULONG AddRef() override { return refs_.add(); }
  ULONG Release() override {
    const ULONG left = refs_.release();
    if (left == 0) delete this;
    return left;
  }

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
  RefCount refs_;
  Module& module_;
  ClassEntry entry_;
};

}  // namespace

IClassFactory* newClassFactory(Module& module, const ClassEntry& entry) {
  return new ClassFactory(module, entry);
}

}  // namespace com::detail
