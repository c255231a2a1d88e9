#include "jx_env.h"

#include <cstring>

#include "jni_classes.h"
#include "jni_failures.h"
#include "jni_text.h"

namespace pyljni {

namespace {

void pendingCheck(JNIEnv* env) {
  if (env->ExceptionCheck()) throw PylJavaException{};
}

}  // namespace

void JString::retain(JNIEnv* env, jstring text) { m_text = utf8Of(env, text); }

void JByteArray::bind(JNIEnv* env, jbyteArray array) {
  m_env = env;
  m_array = array;
  m_size = array ? static_cast<uint32_t>(env->GetArrayLength(array)) : 0;
  m_copied = false;
  m_copy.clear();
}

uint8_t* JByteArray::data() {
  if (!m_array || m_size == 0) return nullptr;
  if (!m_copied) {
    m_copy.resize(m_size);
    m_env->GetByteArrayRegion(m_array, 0, static_cast<jsize>(m_size),
                              reinterpret_cast<jbyte*>(m_copy.data()));
    pendingCheck(m_env);
    m_copied = true;
  }
  return m_copy.data();
}

void JByteArray::writeBack(const void* source, uint32_t count) {
  if (count == 0) return;
  if (!m_array || count > m_size) throw SlotContractError("m_jarr != 0 && cnt <= size()");
  m_env->SetByteArrayRegion(m_array, 0, static_cast<jsize>(count),
                            static_cast<const jbyte*>(source));
  pendingCheck(m_env);
  m_copied = false;
  m_copy.clear();
}

VelaJxEnv::VelaJxEnv(JNIEnv* env, jintArray jip, jobjectArray jop, jlongArray jlp)
    : m_env(env), m_jip(jip), m_jop(jop), m_jlp(jlp) {
  if (jip) {
    m_ip.resize(static_cast<size_t>(env->GetArrayLength(jip)));
    if (!m_ip.empty()) env->GetIntArrayRegion(jip, 0, static_cast<jsize>(m_ip.size()), m_ip.data());
  }
  if (jlp) {
    m_lp.resize(static_cast<size_t>(env->GetArrayLength(jlp)));
    if (!m_lp.empty())
      env->GetLongArrayRegion(jlp, 0, static_cast<jsize>(m_lp.size()), m_lp.data());
  }
  if (jop) m_opSize = env->GetArrayLength(jop);
  pendingCheck(env);
}

void VelaJxEnv::commit() {
  if (!m_ip.empty())
    m_env->SetIntArrayRegion(m_jip, 0, static_cast<jsize>(m_ip.size()), m_ip.data());
  if (!m_lp.empty())
    m_env->SetLongArrayRegion(m_jlp, 0, static_cast<jsize>(m_lp.size()), m_lp.data());
  pendingCheck(m_env);
}

int32_t& VelaJxEnv::intParam(int i) {
  if (i < 0 || static_cast<size_t>(i) >= m_ip.size())
    throw SlotContractError("i >= 0 && i < m_ipSize && m_ip != 0");
  return m_ip[static_cast<size_t>(i)];
}

int64_t& VelaJxEnv::longParam(int i) {
  if (i < 0 || static_cast<size_t>(i) >= m_lp.size())
    throw SlotContractError("i >= 0 && i < m_lpSize && m_lp != 0");
  return reinterpret_cast<int64_t&>(m_lp[static_cast<size_t>(i)]);
}

void VelaJxEnv::checkObjectIndex(int i) const {
  // Checked against the object array itself.
  if (i < 0 || i >= m_opSize) throw SlotContractError("i < m_opSize");
}

void VelaJxEnv::checkObjectsWritable() {
  if (!m_jop) throw SlotContractError("op holds strings and byte arrays");
  const JniClasses& classes = jniClasses(m_env);
  jclass arrayClass = m_env->GetObjectClass(m_jop);
  const bool holdsBoth = m_env->IsAssignableFrom(classes.stringArray, arrayClass) &&
                         m_env->IsAssignableFrom(classes.bytesArray, arrayClass);
  m_env->DeleteLocalRef(arrayClass);
  if (!holdsBoth) throw SlotContractError("op holds strings and byte arrays");
}

jobject VelaJxEnv::objParam(int i) {
  checkObjectIndex(i);
  jobject value = m_env->GetObjectArrayElement(m_jop, i);
  pendingCheck(m_env);
  return value;
}

bool VelaJxEnv::hasObjParam(int i) {
  jobject value = objParam(i);
  const bool present = value != nullptr;
  if (value) m_env->DeleteLocalRef(value);
  return present;
}

void VelaJxEnv::setObjParam(int i, jobject value) {
  checkObjectIndex(i);
  m_env->SetObjectArrayElement(m_jop, i, value);
  pendingCheck(m_env);
  if (value) m_env->DeleteLocalRef(value);
}

void VelaJxEnv::strParam(int i, JString& text) {
  jobject value = objParam(i);
  if (value && !m_env->IsInstanceOf(value, jniClasses(m_env).string))
    throw SlotContractError("op[i] is a String");
  text.retain(m_env, static_cast<jstring>(value));
  if (value) m_env->DeleteLocalRef(value);
}

void VelaJxEnv::setStrParam(int i, const char* text, size_t length) {
  setObjParam(i, newJavaString(m_env, text, length));
}

void VelaJxEnv::setStrParam(int i, const char* text) { setObjParam(i, newJavaString(m_env, text)); }

void VelaJxEnv::byteArrayParam(int i, JByteArray& bytes) {
  jobject value = objParam(i);
  if (value && !m_env->IsInstanceOf(value, jniClasses(m_env).bytes))
    throw SlotContractError("op[i] is a byte array");
  // The reference stays with the view for the operation.
  bytes.bind(m_env, static_cast<jbyteArray>(value));
}

void VelaJxEnv::newByteArrayParam(int i, const void* data, uint32_t size) {
  setObjParam(i, newByteArray(m_env, data, size));
}

jbyteArray newByteArray(JNIEnv* env, const void* data, size_t size) {
  jbyteArray array = env->NewByteArray(static_cast<jsize>(size));
  if (!array) throw PylJavaException{};
  if (size > 0)
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(size), static_cast<const jbyte*>(data));
  pendingCheck(env);
  return array;
}

}  // namespace pyljni
