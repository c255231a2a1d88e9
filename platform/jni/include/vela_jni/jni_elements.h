// What the Java-native libraries' frames share of JNI itself: the signal
// that a VM call failed with its Java exception pending, and the elements
// of a Java byte array held for a scope under a release guard of the
// library's choice. Nothing here is exported.
#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>

namespace vela_jni {

// A VM call failed and left its own exception pending: unwind to the
// native's entry, which returns its neutral result with it still pending.
struct JavaPending {};

// Gives the elements back without copying them into the array: reading
// never changes the Java array.
class DiscardElements {
 public:
  DiscardElements(JNIEnv* env, jbyteArray array, jbyte* elements, jboolean /*isCopy*/)
      : m_env(env), m_array(array), m_elements(elements) {}
  ~DiscardElements() { m_env->ReleaseByteArrayElements(m_array, m_elements, JNI_ABORT); }
  DiscardElements(const DiscardElements&) = delete;
  DiscardElements& operator=(const DiscardElements&) = delete;

 private:
  JNIEnv* m_env;
  jbyteArray m_array;
  jbyte* m_elements;
};

// The elements of a Java byte array, held for the scope under a Release
// guard (constructed with the environment, the array, the elements and the
// copy flag): a null array reads as no bytes, and so does an empty one,
// without asking the VM for elements.
template <class Release>
class ByteArrayElements {
 public:
  ByteArrayElements(JNIEnv* env, jbyteArray array) {
    if (array == nullptr) return;
    const jsize length = env->GetArrayLength(array);
    if (length <= 0) return;
    jboolean isCopy = JNI_FALSE;
    m_elements = env->GetByteArrayElements(array, &isCopy);
    if (m_elements == nullptr) throw JavaPending{};
    m_guard.emplace(env, array, m_elements, isCopy);
    m_length = static_cast<uint32_t>(length);
  }
  const jbyte* data() const { return m_elements; }
  uint32_t size() const { return m_length; }

 private:
  uint32_t m_length = 0;
  jbyte* m_elements = nullptr;
  std::optional<Release> m_guard;
};

}  // namespace vela_jni
