#include "java_object.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

#include "frame/text_field.h"
#include "jni_failures.h"
#include "jni_text.h"
#include "jx_env.h"

namespace pyljni {

void checkJava(JNIEnv* env) {
  if (env->ExceptionCheck()) throw PylJavaException{};
}

namespace {

jclass findClass(JNIEnv* env, const char* className) {
  jclass type = env->FindClass(className);
  if (!type) throw PylJavaException{};
  return type;
}

}  // namespace

JavaObject JavaObject::create(JNIEnv* env, const char* className, const char* signature, ...) {
  jclass type = findClass(env, className);
  jmethodID constructor = env->GetMethodID(type, "<init>", signature);
  checkJava(env);
  va_list args;
  va_start(args, signature);
  jobject object = env->NewObjectV(type, constructor, args);
  va_end(args);
  checkJava(env);
  return JavaObject(env, type, object);
}

JavaObject JavaObject::wrap(JNIEnv* env, const char* className, jobject object) {
  jclass type = findClass(env, className);
  if (object && !env->IsInstanceOf(object, type)) {
    const std::string text =
        std::string("Internal error: IsInstanceOf(") + className + ") returned FALSE";
    throwVelaError(env, text.c_str());
    throw PylJavaException{};
  }
  return JavaObject(env, type, object);
}

jobject JavaObject::release() {
  jobject object = m_object;
  m_object = nullptr;
  return object;
}

jmethodID JavaObject::method(const char* name, const char* signature) {
  jmethodID id = m_env->GetMethodID(m_class, name, signature);
  checkJava(m_env);
  return id;
}

jint JavaObject::callInt(const char* name) {
  if (!m_object) return 0;
  const jint value = m_env->CallIntMethod(m_object, method(name, "()I"));
  checkJava(m_env);
  return value;
}

jobject JavaObject::callObject(const char* name, const char* signature) {
  if (!m_object) return nullptr;
  jobject value = m_env->CallObjectMethod(m_object, method(name, signature));
  checkJava(m_env);
  return value;
}

std::optional<std::string> JavaObject::callString(const char* name) {
  auto text = static_cast<jstring>(callObject(name, "()Ljava/lang/String;"));
  std::optional<std::string> value = utf8Of(m_env, text);
  if (text) m_env->DeleteLocalRef(text);
  return value;
}

std::vector<uint8_t> JavaObject::callBytes(const char* name) {
  auto array = static_cast<jbyteArray>(callObject(name, "()[B"));
  std::vector<uint8_t> bytes = bytesOf(m_env, array);
  if (array) m_env->DeleteLocalRef(array);
  return bytes;
}

void JavaObject::callVoid(const char* name, const char* signature, jobject argument) {
  m_env->CallBooleanMethod(m_object, method(name, signature), argument);
  checkJava(m_env);
}

std::vector<uint8_t> bytesOf(JNIEnv* env, jbyteArray array) {
  // Read through the elements, given back without change.
  const vela_jni::ByteArrayElements<vela_jni::DiscardElements> elements(env, array);
  const auto* data = reinterpret_cast<const uint8_t*>(elements.data());
  return std::vector<uint8_t>(data, data + elements.size());
}

void copyToField(const std::optional<std::string>& text, char* field, size_t size) {
  // The text holds no NUL byte (a NUL crosses as C0 80); a cut falls on a
  // character boundary.
  copyTextField(field, size, text ? text->c_str() : nullptr);
}

void copyToBytes(const uint8_t* data, size_t length, uint8_t* field, size_t size) {
  std::memset(field, 0, size);
  if (data && length > 0) std::memcpy(field, data, std::min(length, size));
}

jstring fieldString(JNIEnv* env, const char* field, size_t size) {
  return newJavaString(env, field, strnlen(field, size));
}

LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : m_env(env) {
  if (env->PushLocalFrame(capacity) != 0) throw PylJavaException{};
}

void forEachElement(JNIEnv* env, jobjectArray array, const std::function<void(jobject)>& each) {
  if (!array) return;
  const jsize count = env->GetArrayLength(array);
  for (jsize i = 0; i < count; ++i) {
    LocalFrame frame(env, LocalFrame::kPerElement);
    jobject element = env->GetObjectArrayElement(array, i);
    checkJava(env);
    each(element);
  }
}

}  // namespace pyljni
