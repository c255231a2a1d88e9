// Forged state vectors: an object that claims an interface of the server
// and answers the state property with whatever the test gives it.
#pragma once

#include <atomic>
#include <vector>

#include "com/ptr.h"
#include "com/safearray.h"

namespace zemxhf_test {

// A VT_ARRAY|VT_VARIANT of the elements with the given lower bound.
inline com::Variant vectorOf(const std::vector<com::Variant>& elements, LONG lower = 0) {
  com::Variant v;
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, lower, static_cast<ULONG>(elements.size()));
  for (size_t i = 0; i < elements.size(); ++i) {
    // SafeArrayPutElement takes the real index and not an offset: with a lower bound of 1, three
    // elements go to 1, 2 and 3.
    const LONG index = lower + static_cast<LONG>(i);
    // The array gets copies, so the caller's elements stay its own.
    SafeArrayPutElement(array, &index, &elements[i]);
  }
  v.vt = VT_ARRAY | VT_VARIANT;
  // The array is handed over to the variant and must not be destroyed here.
  v.parray = array;
  return v;
}

inline com::Variant ofType(VARTYPE vt, int32_t value) {
  com::Variant v;
  v.vt = vt;
  // The number is written to the widest member so that the narrower ones, which share its storage,
  // read its low bytes: -1 sets all the bits, and as a VT_BOOL that is VARIANT_TRUE. Use this for
  // number types only; under a pointer type the value would be taken for an address.
  v.llVal = value;
  return v;
}

// The object says yes to the claimed interface but has only the IDispatch methods behind the
// pointer. Code given one may reach it through Invoke; a call to a method of the claimed interface
// itself would run off the end of its table.
class ForgedState final : public IDispatch {
 public:
  ForgedState(const IID& claimed, const com::Variant& answer)
      : claimed_(claimed), answer_(answer) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != claimed_) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IDispatch*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The new count is kept in a local because the object may be gone by the time it is returned.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    // Only DISPID 94 has an answer, and the caller receives a copy of it, so one forged object can
    // be asked repeatedly.
    if (id != 94 || !result) return DISP_E_MEMBERNOTFOUND;
    return VariantCopy(result, &answer_);
  }

 private:
  // The private destructor leaves Release as the one way to destroy the object, and so keeps it
  // off the stack.
  ~ForgedState() = default;
  IID claimed_;
  com::Variant answer_;
  // The count starts at zero, so the first holder has to add its own reference.
  std::atomic<ULONG> refs_{0};
};

inline com::Ptr<IDispatch> forged(const IID& claimed, const com::Variant& answer) {
  return com::Ptr<IDispatch>(new ForgedState(claimed, answer));
}

}  // namespace zemxhf_test
