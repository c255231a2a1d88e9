// A server's module: its lock count, its class table and class factories,
// and its registration in the store. Each server has one Module, made on
// first use (the lazy start-up that stands for DllMain) and destroyed when
// the server is unloaded; COM_SERVER_EXPORTS defines the four Dll* entry
// points over it.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/object.h"

namespace com {

using CreateFunction = HRESULT (*)(Module& module, IUnknown* outer, REFIID iid, void** out);

template <class T>
HRESULT createObject(Module& module, IUnknown* outer, REFIID iid, void** out) {
  return ComObject<T>::create(module, outer, iid, out);
}

// One class of the server's table.
struct ClassEntry {
  const CoclassInfo* coclass;
  CreateFunction create;
};

// Which entries of the table DllGetClassObject serves.
enum class ServedClasses {
  kCreatableOnly,  // the classes the type library marks creatable
  kEveryListed     // every class of the table
};

class COM_EXPORT Module {
 public:
  // serverName: the server's bare library name, as the store records it.
  Module(std::string_view serverName, const TypeLibraryInfo& library,
         std::vector<ClassEntry> classes, ServedClasses served);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Live objects and LockServer(TRUE) calls.
  ULONG lock() { return locks_.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG unlock() { return locks_.fetch_sub(1, std::memory_order_acq_rel) - 1; }
  ULONG lockCount() const { return locks_.load(std::memory_order_acquire); }

  // DllCanUnloadNow: S_OK when the lock count is 0, else S_FALSE.
  HRESULT canUnloadNow() const { return lockCount() == 0 ? S_OK : S_FALSE; }
  // DllGetClassObject: the class factory of a served class, made once and
  // kept; E_POINTER for a null out, CLASS_E_CLASSNOTAVAILABLE otherwise.
  HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** out);
  // DllRegisterServer: every served class with a ProgID (both ProgIDs, the
  // class with its server, threading model "Apartment" and type library)
  // and the type library, in one change of the store.
  HRESULT registerServer();
  // DllUnregisterServer: removes those classes and ProgIDs; the type
  // library entry stays.
  HRESULT unregisterServer();

  const TypeLibraryInfo& library() const;
  const std::string& serverName() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::atomic<ULONG> locks_{0};
};

}  // namespace com

namespace com {

// The result of call, or the layer's answer to what it threw.
template <class Call>
HRESULT guardedCall(Call&& call) noexcept {
  try {
    return call();
  } catch (...) {
    return hresultOfException(std::current_exception());
  }
}

}  // namespace com

// The four exports of a server; module is an expression giving its Module&.
// No exception leaves them.
#define COM_SERVER_EXPORTS(module)                                                       \
  extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {          \
    return ::com::guardedCall([] { return (module).canUnloadNow(); });                   \
  }                                                                                      \
  extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(           \
      REFCLSID clsid, REFIID iid, void** out) {                                          \
    return ::com::guardedCall([&] { return (module).getClassObject(clsid, iid, out); }); \
  }                                                                                      \
  extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {        \
    return ::com::guardedCall([] { return (module).registerServer(); });                 \
  }                                                                                      \
  extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {      \
    return ::com::guardedCall([] { return (module).unregisterServer(); });               \
  }
