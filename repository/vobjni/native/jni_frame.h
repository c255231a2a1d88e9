// What every native of the repository classes shares: a VobError becomes a
// pending com.orvane.vela.vob.VobException with the error's code and text,
// Java strings are taken bounded, and string lists are handed back with
// each element's local reference freed as it is stored.
#pragma once

#include <jni.h>

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "vela_jni/jni_elements.h"
#include "vobutil/error.h"

namespace vobjni {

using JavaPending = vela_jni::JavaPending;

// Throws the Java exception for the error into the VM; a pending VM
// exception is left as it is. Never raises.
void raise(JNIEnv* env, const VobError& error) noexcept;
// The same for a failure that is no VobError.
void raiseInternal(JNIEnv* env, const char* what) noexcept;

// The argument's UTF-16 units. A null string or one longer than maxUnits
// raises VOBRC_BAD_PARAM naming the argument; a failed VM call JavaPending.
std::u16string text(JNIEnv* env, jstring value, const char* name, uint32_t maxUnits);
// A new Java string, or JavaPending.
jstring newString(JNIEnv* env, const std::u16string& value);
jstring newString(JNIEnv* env, const std::string& value);
// A new String[] of the texts, or JavaPending.
jobjectArray newStringArray(JNIEnv* env, const std::vector<std::u16string>& values);
jobjectArray newStringArray(JNIEnv* env, const std::vector<std::string>& values);

// Runs a native's body; any failure leaves a Java exception pending and
// gives the neutral result.
template <typename R, typename Body>
R guarded(JNIEnv* env, Body&& body) noexcept {
  try {
    try {
      return body();
    } catch (const VobError& error) {
      raise(env, error);
    }
  } catch (const std::bad_alloc&) {
    raise(env, VobErrorFull::getOutOfMem());
  } catch (const JavaPending&) {
  } catch (const std::exception& e) {
    raiseInternal(env, e.what());
  } catch (...) {
    raiseInternal(env, "unknown exception");
  }
  if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace vobjni
