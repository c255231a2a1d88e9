// The reference count of the layer's own small objects (error objects,
// type information, enumerators, class factories): atomic, and the object
// deletes itself at zero.
#pragma once

#include <atomic>

#include "com/interfaces.h"

namespace com::detail {

class RefCount {
 public:
  ULONG add() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  // The count after the release; the caller deletes the object at 0.
  ULONG release() { return refs_.fetch_sub(1, std::memory_order_acq_rel) - 1; }

 private:
  std::atomic<ULONG> refs_{1};
};

// IUnknown of an object that answers one interface I (IID id) besides
// IUnknown; it starts with one reference.
template <class I, const IID& id>
class CountedObject : public I {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid != IID_IUnknown && iid != id) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<I*>(this);
    refs_.add();
    return S_OK;
  }
  ULONG AddRef() override { return refs_.add(); }
  ULONG Release() override {
    const ULONG left = refs_.release();
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~CountedObject() = default;

 private:
  RefCount refs_;
};

}  // namespace com::detail
