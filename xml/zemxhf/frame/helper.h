// ZemAxHelper: new objects of this server made for a method's result.
#pragma once

#include "server/module.h"

namespace zemxhf {

// The trace note of an owner taken on ("pUnk") or let go ("m_owner").
void traceOwner(const char* what, const void* owner);

// Runs make(context) inside the traced frame of the helper's creation.
HRESULT traceCreation(HRESULT (*make)(void*), void* context);

// A value that is either the object's own or one inside an owner object,
// which the holder keeps alive.
template <class V>
class OwnedValue {
 public:
  OwnedValue() = default;
  ~OwnedValue() {
    if (owner_) traceOwner("m_owner", owner_.get());
  }
  OwnedValue(const OwnedValue&) = delete;
  OwnedValue& operator=(const OwnedValue&) = delete;
  V& get() { return *active_; }
  const V& get() const { return *active_; }
  void makeOwned(V& value, IUnknown* owner) {
    traceOwner("pUnk", owner);
    owner_ = com::Ptr<IUnknown>(owner);
    active_ = &value;
  }

 private:
  V own_;
  V* active_ = &own_;
  com::Ptr<IUnknown> owner_;
};

// The error lines of a new object that could not be made ("CreateInstance")
// or refused the interface asked for ("QueryInterface").
void traceCreateFailure(const char* step, HRESULT hr);

struct ZemAxHelper {
  // A new object of class C, prepared by fill(C&) before it is handed out
  // through iid; E_UNEXPECTED when it cannot be made or refuses iid.
  template <class C, class I, class Fill>
  static HRESULT create(REFIID iid, I** out, Fill&& fill) {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto make = [&]() -> HRESULT {
      auto* object = com::ComObject<C>::createRaw(module());
      if (!object) {
        traceCreateFailure("CreateInstance", E_OUTOFMEMORY);
        return E_UNEXPECTED;
      }
      object->AddRef();
      HRESULT hr = S_OK;
      try {
        fill(static_cast<C&>(*object));
        hr = object->QueryInterface(iid, reinterpret_cast<void**>(out));
      } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
      }
      object->Release();
      if (FAILED(hr)) traceCreateFailure("QueryInterface", hr);
      return FAILED(hr) ? (hr == E_OUTOFMEMORY ? hr : E_UNEXPECTED) : S_OK;
    };
    return traceCreation([](void* context) { return (*static_cast<decltype(make)*>(context))(); },
                         &make);
  }

  // A view of a value inside owner, which the new object keeps alive.
  template <class C, class I, class V>
  static HRESULT createOwned(V& value, IUnknown* owner, REFIID iid, I** out) {
    return create<C>(iid, out, [&](C& made) { made.makeOwned(value, owner); });
  }
};

}  // namespace zemxhf
