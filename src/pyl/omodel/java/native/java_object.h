// A Java object the natives make or read: its class found by name, the
// object, and calls of its getters. Every JNI call is followed by a check
// for a pending Java exception (PylJavaException). Wrapping an object of
// another class throws a VelaError with the instance-check text.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pyljni {

class JavaObject {
 public:
  // A new object of the class through the constructor of the signature.
  static JavaObject create(JNIEnv* env, const char* className, const char* signature, ...);
  // The given object (null allowed) seen as the class.
  static JavaObject wrap(JNIEnv* env, const char* className, jobject object);

  jobject get() const { return m_object; }
  bool isNull() const { return !m_object; }
  // Hands the local reference to the caller.
  jobject release();

  jint callInt(const char* name);
  jobject callObject(const char* name, const char* signature);
  std::optional<std::string> callString(const char* name);
  // The bytes of a byte[] getter; empty for null.
  std::vector<uint8_t> callBytes(const char* name);
  void callVoid(const char* name, const char* signature, jobject argument);

 private:
  JavaObject(JNIEnv* env, jclass type, jobject object)
      : m_env(env), m_class(type), m_object(object) {}
  jmethodID method(const char* name, const char* signature);

  JNIEnv* m_env;
  jclass m_class;
  jobject m_object;
};

// Checks for a pending Java exception after a JNI call.
void checkJava(JNIEnv* env);
// The bytes of a Java byte array; empty for null.
std::vector<uint8_t> bytesOf(JNIEnv* env, jbyteArray array);
// A Java string's UTF-8 text into a fixed field of `size` bytes: at most
// size - 1 bytes and a terminator; null leaves the field zero.
void copyToField(const std::optional<std::string>& text, char* field, size_t size);
// At most `size` bytes of data into a fixed binary field, the rest zero; no
// data (null or empty) leaves the field all zero.
void copyToBytes(const uint8_t* data, size_t length, uint8_t* field, size_t size);
// A new Java string from a fixed text field (up to its first NUL).
jstring fieldString(JNIEnv* env, const char* field, size_t size);
// A frame of local references: the references made while it lives are
// freed when it ends. A native that makes a few references per element of
// a long list opens one per element, so the JVM's table stays small.
class LocalFrame {
 public:
  // Throws PylJavaException (an OutOfMemoryError pending) when the JVM has
  // no room for `capacity` references.
  LocalFrame(JNIEnv* env, jint capacity);
  ~LocalFrame() { m_env->PopLocalFrame(nullptr); }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

  // The references one element of a theme list (a route, a trailer) makes
  // at most: its strings, byte arrays and the classes it is looked up by.
  static constexpr jint kPerElement = 32;

 private:
  JNIEnv* m_env;
};

// Calls each with every element of an Object[] (null gives none), each in
// a local frame of its own: the element and what the call makes go with it.
void forEachElement(JNIEnv* env, jobjectArray array, const std::function<void(jobject)>& each);

}  // namespace pyljni
