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

template <typename R, typename Body>
R guardedNative(JNIEnv* env, RAS1_FunctionBlock& block, Body&& body) noexcept {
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

}  // namespace pyljni
