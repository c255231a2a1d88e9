// The one guarded catch at each native's entry. A pending Java exception
// (PylJavaException) is traced and left for the caller; anything else
// becomes a VelaError with the library's unexpected-exception text. The
// native then returns its empty result.
#pragma once

#include <jni.h>

#include <exception>
#include <new>
#include <type_traits>

#include "jni_failures.h"
#include "jni_trace.h"

namespace pyljni {

// Trace lines of the entry; the block is the native's own.
void traceJavaPending(RAS1_FunctionBlock& block, int line);
void traceUnexpected(RAS1_FunctionBlock& block, int line, const char* what);

// Local references of one native call (the objects it makes and reads).
inline constexpr jint kLocalFrame = 256;

template <typename R, typename Body>
R guardedBody(JNIEnv* env, RAS1_FunctionBlock& block, Body&& body) noexcept {
  try {
    return body();
  } catch (const PylJavaException&) {
    traceJavaPending(block, __LINE__);
  } catch (const std::exception& e) {
    traceUnexpected(block, __LINE__, e.what());
    throwVelaError(env, kUnexpectedText);
  } catch (...) {
    traceUnexpected(block, __LINE__, "unknown");
    throwVelaError(env, kUnexpectedText);
  }
  if constexpr (!std::is_void_v<R>) return R{};
}

// The body in a local frame of its own; an object result survives it.
template <typename R, typename Body>
R guardedNative(JNIEnv* env, RAS1_FunctionBlock& block, Body&& body) noexcept {
  if (env->PushLocalFrame(kLocalFrame) != 0) {
    if constexpr (!std::is_void_v<R>)
      return R{};
    else
      return;
  }
  if constexpr (std::is_void_v<R>) {
    guardedBody<R>(env, block, body);
    env->PopLocalFrame(nullptr);
  } else if constexpr (std::is_pointer_v<R>) {
    return static_cast<R>(env->PopLocalFrame(guardedBody<R>(env, block, body)));
  } else {
    const R result = guardedBody<R>(env, block, body);
    env->PopLocalFrame(nullptr);
    return result;
  }
}

}  // namespace pyljni
