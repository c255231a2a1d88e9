// Owners for the layer's resources: an interface reference, a BSTR and a
// VARIANT, each released when its owner goes.
#pragma once

#include <utility>

#include "com/bstr.h"
#include "com/interfaces.h"

namespace com {

// One counted reference on an interface.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  // Takes one more reference on p.
  explicit Ptr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  // Takes over the caller's reference.
  static Ptr adopt(T* p) {
    Ptr owner;
    owner.p_ = p;
    return owner;
  }
  Ptr(const Ptr& other) : Ptr(other.p_) {}
  Ptr(Ptr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Ptr& operator=(Ptr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~Ptr() { reset(); }

  void reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  // The place for an out parameter; what was held is released first.
  T** put() {
    reset();
    return &p_;
  }
  void** putVoid() { return reinterpret_cast<void**>(put()); }
  T* detach() { return std::exchange(p_, nullptr); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // QueryInterface into another owner.
  template <class U>
  HRESULT query(REFIID iid, Ptr<U>* out) const {
    if (!p_) return E_POINTER;
    return p_->QueryInterface(iid, out->putVoid());
  }

 private:
  T* p_ = nullptr;
};

// An owned BSTR.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text) : b_(makeBstr(text)) {}
  static Bstr adopt(BSTR b) {
    Bstr owner;
    owner.b_ = b;
    return owner;
  }
  Bstr(const Bstr& other) : b_(copyBstr(other.b_)) {}
  Bstr(Bstr&& other) noexcept : b_(std::exchange(other.b_, nullptr)) {}
  Bstr& operator=(Bstr other) noexcept {
    std::swap(b_, other.b_);
    return *this;
  }
  ~Bstr() { SysFreeString(b_); }

  BSTR* put() {
    SysFreeString(std::exchange(b_, nullptr));
    return &b_;
  }
  BSTR get() const { return b_; }
  BSTR detach() { return std::exchange(b_, nullptr); }
  std::u16string_view view() const { return bstrView(b_); }
  UINT length() const { return SysStringLen(b_); }

 private:
  BSTR b_ = nullptr;
};

// An owned VARIANT, cleared when it goes.
class Variant : public VARIANT {
 public:
  Variant() { VariantInit(this); }
  Variant(const Variant& other) : Variant() { VariantCopy(this, &other); }
  explicit Variant(const VARIANT& other) : Variant() { VariantCopy(this, &other); }
  Variant& operator=(const Variant& other) {
    if (this != &other) VariantCopy(this, &other);
    return *this;
  }
  ~Variant() { VariantClear(this); }

  static Variant ofI4(int32_t value) {
    Variant v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
  }
  static Variant ofR8(double value) {
    Variant v;
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
  }
  static Variant ofBool(bool value) {
    Variant v;
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
  }
  static Variant ofText(std::u16string_view text) {
    Variant v;
    v.vt = VT_BSTR;
    v.bstrVal = makeBstr(text);
    return v;
  }
  // Takes one more reference on the object.
  static Variant ofDispatch(IDispatch* object) {
    Variant v;
    v.vt = VT_DISPATCH;
    v.pdispVal = object;
    if (object) object->AddRef();
    return v;
  }
  // A left-out optional argument.
  static Variant missing() {
    Variant v;
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
  }
  // A reference to another VARIANT (nothing is owned).
  static Variant refTo(VARIANT* target) {
    Variant v;
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = target;
    return v;
  }

  // Clears and gives the place for an out parameter.
  VARIANT* put() {
    VariantClear(this);
    return this;
  }
  void clear() { VariantClear(this); }
};

}  // namespace com
