// ZemJUtil: Java strings to and from the object API's ZemStr, and the
// byte and long arrays handed to Java; ReleaseByteArrayClass, the guard
// that gives a Java byte array's elements back to the VM. Compiled into
// each Java-native library and never exported.
//
// A VM call that fails leaves its Java exception pending and throws
// zemj::JavaPending, which the native frame turns into a plain return.
#pragma once

#include <jni.h>

#include <cstdint>

#include "vela_jni/jni_elements.h"
#include "zemphf/zem_str.h"

class ZemDataBuffer;

namespace zemj {
// A VM call failed and left its own exception pending.
using JavaPending = vela_jni::JavaPending;
}  // namespace zemj

class ZemJUtil {
 public:
  ZemJUtil() = delete;

  // An independent ZemStr with the Java string's UTF-16 units (an embedded
  // NUL kept); a null Java string gives the empty string.
  static ZemStr jstrToStr(JNIEnv* env, jstring text);
  // A new Java string for a NUL-terminated text in the native code page;
  // null counts as empty. Text that does not convert keeps its ASCII
  // characters and shows '?' for the rest.
  static jstring strToJstr(JNIEnv* env, const char* text);
  // A new Java string with exactly the string's UTF-16 units.
  static jstring newString(JNIEnv* env, const ZemStr& text);
  // A new Java byte array holding length bytes of data.
  static jbyteArray newByteArray(JNIEnv* env, const void* data, uint32_t length);
};

// Holds a Java byte array's elements and releases them (mode 0: copied
// back and freed) when the scope ends, normally or by an error.
class ReleaseByteArrayClass {
 public:
  ReleaseByteArrayClass(JNIEnv* env, jbyteArray array, jbyte* elements, jboolean isCopy);
  ~ReleaseByteArrayClass();
  ReleaseByteArrayClass(const ReleaseByteArrayClass&) = delete;
  ReleaseByteArrayClass& operator=(const ReleaseByteArrayClass&) = delete;

 private:
  JNIEnv* m_env;
  jbyteArray m_array;
  jbyte* m_elements;
};

namespace zemj {

// The elements of a Java byte array, held for the scope under a
// ReleaseByteArrayClass (vela_jni/jni_elements.h).
using ByteArrayElements = vela_jni::ByteArrayElements<ReleaseByteArrayClass>;

}  // namespace zemj
