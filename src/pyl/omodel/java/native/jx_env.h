// The parameter arrays of one raw operation and the native views of their
// Java strings and byte arrays. The int and long arrays are copied in when
// the operation starts and back when it ends well; every slot index is
// checked against its own array, a broken contract raises
// SlotContractError.
#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pyljni {

// A Java string read once as UTF-8 (null stays null).
class JString {
 public:
  void retain(JNIEnv* env, jstring text);
  bool isNull() const { return !m_text; }
  // The text, or null for a null string.
  const char* c_str() const { return m_text ? m_text->c_str() : nullptr; }
  size_t length() const { return m_text ? m_text->size() : 0; }
  const std::optional<std::string>& text() const { return m_text; }

 private:
  std::optional<std::string> m_text;
};

// A Java byte array with a native copy made on first use.
class JByteArray {
 public:
  void bind(JNIEnv* env, jbyteArray array);
  bool isNull() const { return !m_array; }
  uint32_t size() const { return m_size; }
  // The native copy; null for a null or empty array.
  uint8_t* data();
  // The native copy as a span (empty for a null or empty array).
  std::span<const uint8_t> bytes() { return {data(), m_size}; }
  // Copies count bytes into the start of the array; the array must hold
  // them.
  void writeBack(const void* source, uint32_t count);
  jbyteArray array() const { return m_array; }

 private:
  JNIEnv* m_env = nullptr;
  jbyteArray m_array = nullptr;
  uint32_t m_size = 0;
  bool m_copied = false;
  std::vector<uint8_t> m_copy;
};

class VelaJxEnv {
 public:
  VelaJxEnv(JNIEnv* env, jintArray jip, jobjectArray jop, jlongArray jlp);
  VelaJxEnv(const VelaJxEnv&) = delete;
  VelaJxEnv& operator=(const VelaJxEnv&) = delete;

  // Writes the int and long copies back into the Java arrays.
  void commit();

  int32_t& intParam(int i);
  int64_t& longParam(int i);
  // A handle slot: the low 32 bits; setting one writes the high half 0.
  uint32_t handleParam(int i) { return static_cast<uint32_t>(longParam(i)); }
  void setHandleParam(int i, uint32_t handle) { longParam(i) = handle; }
  int intCount() const { return static_cast<int>(m_ip.size()); }

  jobject objParam(int i);
  bool hasObjParam(int i);
  void setObjParam(int i, jobject value);
  void strParam(int i, JString& text);
  void setStrParam(int i, const char* text, size_t length);
  void setStrParam(int i, const char* text);
  void byteArrayParam(int i, JByteArray& bytes);
  // A new Java array of the bytes as element i.
  void newByteArrayParam(int i, const void* data, uint32_t size);
  JNIEnv* env() const { return m_env; }

 protected:
  void checkObjectIndex(int i) const;
  // The object array takes both strings and byte arrays (a String[] or a
  // byte[][] refuses one of them).
  void checkObjectsWritable();

 private:
  JNIEnv* m_env;
  jintArray m_jip;
  jobjectArray m_jop;
  jlongArray m_jlp;
  std::vector<jint> m_ip;
  std::vector<jlong> m_lp;
  int m_opSize = 0;
};

// A new Java byte array holding the bytes.
jbyteArray newByteArray(JNIEnv* env, const void* data, size_t size);

}  // namespace pyljni
