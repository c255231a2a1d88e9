// How failures leave the natives. The raw operations never throw into
// Java except for a broken slot contract; the theme natives throw VelaError.
#pragma once

#include <jni.h>

#include <stdexcept>
#include <string>

#include "vela_jni/jni_elements.h"

namespace pyljni {

// A JNI call left a Java exception pending: unwind to the native's entry,
// which returns its empty result with the exception still pending (the
// signal every Java-native frame shares).
using PylJavaException = vela_jni::JavaPending;

// The Java side broke the slot contract (a slot beyond its array, a byte
// array shorter than the data written back into it). Carries the text of
// the failed condition.
class SlotContractError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The library's own Java error class.
inline constexpr const char* kVelaErrorClass = "com/orvane/vela/pyl/VelaError";
inline constexpr const char* kUnexpectedText =
    "Caught unexpected exception in the Vela JNI library";

// Throws a new VelaError with the text (JNI ThrowNew), unless an exception
// is already pending.
void throwVelaError(JNIEnv* env, const char* text) noexcept;

}  // namespace pyljni
