// Server objects: a server class derives from ObjectRoot and from the
// interfaces it implements (Dispatch<I> for a dual interface), and gives
//   IUnknown* findInterface(REFIID iid);
// which answers its own interfaces (IID_IUnknown is answered for it) with
// the interface pointer, or null. ComObject<T> completes the class with
// IUnknown: an atomic reference count, the module lock, aggregation (the
// object's IUnknown delegates to the outer one) and tear-offs (interfaces
// served by small objects made on request, see TearOff).
//
// A class may also give `HRESULT finalConstruct()`, run once the object is
// complete; a failure destroys it and is the result of the creation.
#pragma once

#include <atomic>
#include <exception>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>

#include "com/dispatch.h"

namespace com {

class Module;

class COM_EXPORT ObjectRoot {
 public:
  ObjectRoot(const ObjectRoot&) = delete;
  ObjectRoot& operator=(const ObjectRoot&) = delete;

  // The object's identity: the outer object's IUnknown when aggregated,
  // else its own. QueryInterface, AddRef and Release through it.
  IUnknown* identity() const { return identity_; }
  bool aggregated() const { return aggregated_; }
  Module& module() const { return *module_; }
  // The thread that made the object; apartments are not enforced, so this
  // is a check the object (or a debug build) may make.
  std::thread::id creatorThread() const { return thread_; }
  bool onCreatorThread() const { return std::this_thread::get_id() == thread_; }

 protected:
  ObjectRoot();
  // Gives back the module lock the object held.
  virtual ~ObjectRoot();

 private:
  template <class>
  friend class ComObject;
  // Notes a call from another thread than the creator's (traced once).
  void noteForeignThread();

  IUnknown* identity_ = nullptr;
  Module* module_ = nullptr;
  bool aggregated_ = false;
  std::atomic<bool> foreignNoted_{false};
  std::thread::id thread_;
};

// Locks and unlocks a module; defined with Module.
COM_EXPORT void lockModule(Module& module);

// Whether a class has the optional finalConstruct() (C++17 has no requires).
template <class T, class = void>
struct HasFinalConstruct : std::false_type {};
template <class T>
struct HasFinalConstruct<T, std::void_t<decltype(std::declval<T&>().finalConstruct())>>
    : std::true_type {};

template <class T>
class ComObject final : public T {
 public:
  template <class... Args>
  explicit ComObject(Args&&... args) : T(std::forward<Args>(args)...), inner_(this) {}

  // Makes an object and asks it for iid. outer, when not null, aggregates
  // it: iid must then be IID_IUnknown and *out is the inner IUnknown.
  static HRESULT create(Module& module, IUnknown* outer, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    ComObject* object = nullptr;
    HRESULT hr = construct(module, outer, &object);
    if (FAILED(hr)) return hr;
    if (!object) return E_UNEXPECTED;
    object->inner_.AddRef();
    hr = object->inner_.QueryInterface(iid, out);
    object->inner_.Release();
    return hr;
  }
  // An object of reference count 0 for the server's own use, or null.
  static ComObject* createRaw(Module& module) {
    ComObject* object = nullptr;
    return SUCCEEDED(construct(module, nullptr, &object)) ? object : nullptr;
  }

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (this->aggregated()) return this->identity()->QueryInterface(iid, out);
    return inner_.QueryInterface(iid, out);
  }
  ULONG AddRef() override {
    if (this->aggregated()) return this->identity()->AddRef();
    return inner_.AddRef();
  }
  ULONG Release() override {
    if (this->aggregated()) return this->identity()->Release();
    return inner_.Release();
  }

 private:
  // The non-delegating IUnknown: the object's own count and interfaces.
  class Inner final : public IUnknown {
   public:
    explicit Inner(ComObject* self) : self_(self) {}
    HRESULT QueryInterface(REFIID iid, void** out) override {
      if (!out) return E_POINTER;
      *out = nullptr;
      if (!self_->onCreatorThread()) self_->noteForeignThread();
      if (iid == IID_IUnknown) {
        *out = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
      }
      IUnknown* found;
      try {
        found = self_->findInterface(iid);
      } catch (...) {
        return hresultOfException(std::current_exception());
      }
      if (!found) return E_NOINTERFACE;
      found->AddRef();
      *out = found;
      return S_OK;
    }
    ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override {
      const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
      if (left == 0) delete self_;
      return left;
    }

   private:
    ComObject* self_;
    std::atomic<ULONG> refs_{0};
  };

  static HRESULT construct(Module& module, IUnknown* outer, ComObject** out) {
    ComObject* object;
    try {
      object = new ComObject();
    } catch (...) {
      return hresultOfException(std::current_exception());
    }
    object->module_ = &module;
    lockModule(module);
    object->aggregated_ = outer != nullptr;
    object->identity_ = outer ? outer : static_cast<IUnknown*>(&object->inner_);
    if constexpr (HasFinalConstruct<T>::value) {
      HRESULT hr;
      try {
        hr = object->finalConstruct();
      } catch (...) {
        hr = hresultOfException(std::current_exception());
      }
      if (FAILED(hr)) {
        delete object;
        return hr;
      }
    }
    *out = object;
    return S_OK;
  }

  Inner inner_;
};

// Base of a tear-off class: it implements further interfaces of Owner
// (a class completed by ComObject) and holds a reference on the owner's
// identity for its life; it takes no module lock of its own.
template <class Owner>
class TearOffRoot {
 public:
  using OwnerType = Owner;
  Owner& owner() const { return *owner_; }

 protected:
  TearOffRoot() = default;
  virtual ~TearOffRoot() = default;

 private:
  template <class>
  friend class TearOff;
  Owner* owner_ = nullptr;
};

// Completes a tear-off class T with IUnknown: T::findInterface answers the
// tear-off's own interfaces; every other query goes to the owner, whose
// identity is the tear-off's identity too.
template <class T>
class TearOff final : public T {
 public:
  // A new tear-off of reference count 0 over owner; null when there is no memory.
  static T* create(typename T::OwnerType* owner) {
    auto* tearOff = new (std::nothrow) TearOff();
    if (!tearOff) return nullptr;
    tearOff->owner_ = owner;
    owner->identity()->AddRef();
    return tearOff;
  }

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    IUnknown* found = iid == IID_IUnknown ? nullptr : T::findInterface(iid);
    if (!found) return this->owner().identity()->QueryInterface(iid, out);
    found->AddRef();
    *out = found;
    return S_OK;
  }
  ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG Release() override {
    const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
      IUnknown* owner = this->owner().identity();
      delete this;
      owner->Release();
    }
    return left;
  }

 private:
  TearOff() = default;
  std::atomic<ULONG> refs_{0};
};

// ISupportErrorInfo for the interfaces a coclass lists and their bases.
class COM_EXPORT SupportErrorInfo : public ISupportErrorInfo {
 public:
  HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;

 protected:
  explicit SupportErrorInfo(const CoclassInfo& coclass) : coclass_(coclass) {}
  virtual ~SupportErrorInfo() = default;

 private:
  const CoclassInfo& coclass_;
};

}  // namespace com
