// The frame every native of the Java helper-function libraries shares:
// handles (a Java long holding the address of a heap object of the object
// API, live in the registry of handles/handle_registry.h), the consistency
// checks on them, the trace block of each native,
// and the catch clauses that turn every C++ exception into a pending Java
// exception and a neutral result. Nothing here is exported.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "handle_registry.h"
#include "saq/ras1.h"
#include "vobutil/error.h"
#include "vobutil/trace_stream.h"
#include "zemj_exception.h"
#include "zemj_util.h"
#include "zemutil/error_raise.h"

namespace zemj {

// The address widened to a Java long as a signed value, and back.
template <typename T>
jlong toHandle(T* object) {
  return static_cast<jlong>(reinterpret_cast<intptr_t>(object));
}
template <typename T>
T* pointerOf(jlong handle) {
  return reinterpret_cast<T*>(static_cast<intptr_t>(handle));
}
template <typename T>
T& fromHandle(jlong handle) {
  return *pointerOf<T>(handle);
}

// Owned handle objects alive in this library: made by a native, not yet
// finalised. Lets tests see that dropped Java objects free their memory.
std::atomic<int64_t>& liveObjects();

// The class a handle of T also serves as (a message handle serves the
// field natives); the object must begin with it, as the handle is the
// object's address.
template <typename T>
struct HandleBase {
  using type = T;
};

// The handle that takes over the object.
template <typename T>
jlong adoptHandle(std::unique_ptr<T> object) {
  enterHandle(object.get(), typeid(T), nullptr);
  using Base = typename HandleBase<T>::type;
  if constexpr (!std::is_same_v<Base, T>) {
    const Base* base = object.get();
    if (static_cast<const void*>(base) != object.get())
      zemThrowCheck("base at the object's address", __LINE__, __FILE__);
    enterHandle(base, typeid(Base), object.get());
  }
  liveObjects().fetch_add(1, std::memory_order_relaxed);
  return toHandle(object.release());
}

// A handle of an object inside the keeper's, live until the keeper's
// handle is deleted.
template <typename T>
jlong borrowHandle(T& object, const void* keeper) {
  enterHandle(&object, typeid(T), keeper);
  return toHandle(&object);
}

// A new heap object owned by the returned handle.
template <typename T, typename... Args>
jlong newHandle(Args&&... args) {
  return adoptHandle(std::make_unique<T>(std::forward<Args>(args)...));
}

// Deletes the object an owned handle of type T names, with the handles
// borrowed from it; anything else (0, a freed, borrowed or made-up handle)
// is left alone.
template <typename T>
void deleteHandle(jlong handle) {
  T* object = pointerOf<T>(handle);
  if (!retireHandle(object, typeid(T))) return;
  delete object;
  liveObjects().fetch_sub(1, std::memory_order_relaxed);
}

// Fails the consistency check named `name` unless the handle is a live
// handle of type T.
template <typename T>
void checkHandle(jlong handle, const char* name, const char* unit, int line) {
  if (!isLiveHandle(pointerOf<T>(handle), typeid(T))) zemThrowCheck(name, line, unit);
}

// A live handle held for the rest of a native's call: closing it on another
// thread waits until the pin goes, so the object is never freed under the
// call.
class HandlePin {
 public:
  explicit HandlePin(const void* owner) : owner_(owner) {}
  HandlePin(HandlePin&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
  HandlePin(const HandlePin&) = delete;
  HandlePin& operator=(const HandlePin&) = delete;
  HandlePin& operator=(HandlePin&&) = delete;
  ~HandlePin() { unpinHandle(owner_); }
  bool held() const { return owner_ != nullptr; }

 private:
  const void* owner_;
};

// checkHandle, and the handle pinned while the result lives.
template <typename T>
[[nodiscard]] HandlePin pinChecked(jlong handle, const char* name, const char* unit, int line) {
  HandlePin pin(pinHandle(pointerOf<T>(handle), typeid(T)));
  if (!pin.held()) zemThrowCheck(name, line, unit);
  return pin;
}

// A Java string for a trace line, in the native code page; "NULL" for
// null. Never throws: a VM or conversion failure gives "?" (and clears
// nothing: a pending VM exception stays).
std::string traceText(JNIEnv* env, jstring text) noexcept;

// Leaves a ZemException for an exception that is no error of the family.
void raiseUnexpected(JNIEnv* env, const char* what, const char* unit) noexcept;

// Runs a native's body: a VobError becomes a pending ZemException,
// std::bad_alloc the shared out-of-memory error, a failed VM call keeps the
// VM's exception, anything else an internal error. After an error the
// result is neutral: 0, false, 0.0, null or nothing.
template <typename R, typename Body>
R guarded(JNIEnv* env, const char* unit, Body&& body) noexcept {
  try {
    try {
      return body();
    } catch (const VobError& error) {
      ZemJException::raise(env, error);
    }
  } catch (const std::bad_alloc&) {
    ZemJException::raise(env, VobErrorFull::getOutOfMem());
  } catch (const JavaPending&) {
  } catch (const std::exception& e) {
    raiseUnexpected(env, e.what(), unit);
  } catch (...) {
    raiseUnexpected(env, "unknown exception", unit);
  }
  if constexpr (!std::is_void_v<R>) return R{};
}

// The usual native: checks the handle under the name "handle", then runs
// f on the object it names, inside the catch clauses of guarded; `line`
// is the caller's, for the failed check.
template <typename T, typename R, typename F>
R onObject(JNIEnv* env, const char* unit, jlong handle, int line, F&& f) noexcept {
  return guarded<R>(env, unit, [&]() -> R {
    const HandlePin pin = pinChecked<T>(handle, "handle", unit, line);
    return f(fromHandle<T>(handle));
  });
}

}  // namespace zemj

// Declares the native's trace block `name` (component of the unit) and its
// tracer `trc`; writes "Args - " and the streamed items when entry is
// traced.
#define ZEMJ_TRACE(name, args)                  \
  RAS1_DEFINE_NAMED_FUNCTION(zemjBlock_, name); \
  VobFunctionTrace trc(zemjBlock_, __LINE__);   \
  if (trc.entryTraced()) trc.os(__LINE__) << "Args - " args << std::flush

// The "Return - " line of the traced native.
#define ZEMJ_TRACE_RETURN(value) \
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << (value) << std::flush

// A "Detail - " line with a dump of the bytes.
#define ZEMJ_TRACE_DUMP(label, data, size) \
  if (trc.on(VOB_TRACE_DETAIL))            \
  trc.dump(__LINE__, (data), static_cast<unsigned>(size)) << "Detail - " label << std::flush

// The check that a native's argument is a live handle of the type, named
// after the argument; the handle stays pinned to the end of the scope.
#define ZEMJ_PIN_NAME(line) ZEMJ_PIN_NAME2(line)
#define ZEMJ_PIN_NAME2(line) zemjPin_##line
#define ZEMJ_CHECK(Type, handle, name)            \
  const zemj::HandlePin ZEMJ_PIN_NAME(__LINE__) = \
      zemj::pinChecked<Type>((handle), name, kUnit, __LINE__)
