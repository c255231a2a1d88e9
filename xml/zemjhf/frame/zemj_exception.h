// ZemJException: turns an error of the repository and XML families into a
// thrown Java exception of the class com/orvane/vela/zem/ZemException,
// with at most one chained secondary exception. Static members only;
// compiled into each Java-native library and never exported.
#pragma once

#include <jni.h>

class VobError;

class ZemJException {
 public:
  ZemJException() = delete;

  // Builds the Java exception for the error and throws it into the VM: it
  // is pending when the native returns. Raises nothing itself: when the
  // exception class or object cannot be made, the VM's own exception (or a
  // java.lang.Error naming the failure) is left pending instead.
  static void raise(JNIEnv* env, const VobError& error) noexcept;
  // The Java exception object for the error (a local reference), not
  // thrown, its own secondary always null. Raises VobError for a failed
  // check ("clazz", "jObj").
  static jthrowable createSecondary(JNIEnv* env, const VobError& error);
};
