// The frame every native of the Java helper-function libraries shares:
// handles (a Java long holding the address of a heap object of the object
// API), the consistency checks on them, the trace block of each native,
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
T& fromHandle(jlong handle) {
  return *reinterpret_cast<T*>(static_cast<intptr_t>(handle));
}

// Owned handle objects alive in this library: made by a native, not yet
// finalised. Lets tests see that dropped Java objects free their memory.
std::atomic<int64_t>& liveObjects();

// The handle that takes over the object.
template <typename T>
jlong adoptHandle(std::unique_ptr<T> object) {
  liveObjects().fetch_add(1, std::memory_order_relaxed);
  return toHandle(object.release());
}

// A new heap object owned by the returned handle.
template <typename T, typename... Args>
jlong newHandle(Args&&... args) {
  return adoptHandle(std::make_unique<T>(std::forward<Args>(args)...));
}

// Deletes the object an owned handle names; 0 names none.
template <typename T>
void deleteHandle(jlong handle) {
  if (handle == 0) return;
  delete &fromHandle<T>(handle);
  liveObjects().fetch_sub(1, std::memory_order_relaxed);
}

// Fails the consistency check named `name` when the handle is 0.
inline void checkHandle(jlong handle, const char* name, const char* unit, int line) {
  if (handle == 0) zemThrowCheck(name, line, unit);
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
    checkHandle(handle, "handle", unit, line);
    return f(fromHandle<T>(handle));
  });
}

}  // namespace zemj

// Declares the native's trace block `name` (component of the unit) and its
// tracer `trc`; writes "Args - " and the streamed items when entry is
// traced.
#define ZEMJ_TRACE(name, args)                                                     \
  static RAS1_FunctionBlock zemjBlock_ = {&RAS1__unit,                             \
                                          name,                                    \
                                          static_cast<uint32_t>(sizeof(name) - 1), \
                                          __LINE__,                                \
                                          &RAS1_changeCounter,                     \
                                          RAS1_DEFAULT_FUNCTION_LEVEL,             \
                                          {0},                                     \
                                          {0xFFFFFFFFu}};                          \
  VobFunctionTrace trc(zemjBlock_, __LINE__);                                      \
  if (trc.entryTraced()) trc.os(__LINE__) << "Args - " args << std::flush

// The "Return - " line of the traced native.
#define ZEMJ_TRACE_RETURN(value) \
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << (value) << std::flush

// A "Detail - " line with a dump of the bytes.
#define ZEMJ_TRACE_DUMP(label, data, size) \
  if (trc.on(VOB_TRACE_DETAIL))            \
  trc.dump(__LINE__, (data), static_cast<unsigned>(size)) << "Detail - " label << std::flush

// The handle check of the native, named after its argument.
#define ZEMJ_CHECK(handle, name) zemj::checkHandle((handle), name, kUnit, __LINE__)
