#include "zemj_util.h"

#include <string>

#include "native_frame.h"
#include "vobutil/error.h"

RAS1_DEFINE_UNIT("ZEMJHF");

namespace {

// Text that does not convert from the native code page: its ASCII
// characters, '?' for every other byte.
std::u16string asciiOnly(const char* text) {
  std::u16string out;
  for (const char* p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    out += byte < 0x80 ? static_cast<char16_t>(byte) : u'?';
  }
  return out;
}

jstring newJavaString(JNIEnv* env, const char16_t* units, size_t count) {
  jstring result = env->NewString(reinterpret_cast<const jchar*>(units), static_cast<jsize>(count));
  if (result == nullptr) throw zemj::JavaPending{};
  return result;
}

}  // namespace

ZemStr ZemJUtil::jstrToStr(JNIEnv* env, jstring text) {
  ZemStr result;
  if (text == nullptr) return result;
  const jsize length = env->GetStringLength(text);
  const jchar* units = env->GetStringChars(text, nullptr);
  if (units == nullptr) throw zemj::JavaPending{};
  try {
    result = ZemStr(reinterpret_cast<const char16_t*>(units), static_cast<unsigned>(length)).copy();
  } catch (...) {
    env->ReleaseStringChars(text, units);
    throw;
  }
  env->ReleaseStringChars(text, units);
  return result;
}

jstring ZemJUtil::strToJstr(JNIEnv* env, const char* text) {
  if (text == nullptr) text = "";
  try {
    const ZemStr native(text, ZemStr::NATIVE);
    // UTF-16 rather than the VM's modified UTF-8, so characters outside the
    // Basic Multilingual Plane arrive whole.
    return newJavaString(env, native.getUtf16(), native.getUtf16Len());
  } catch (const VobError&) {
    const std::u16string fallback = asciiOnly(text);
    return newJavaString(env, fallback.data(), fallback.size());
  }
}

jstring ZemJUtil::newString(JNIEnv* env, const ZemStr& text) {
  return newJavaString(env, text.getUtf16(), text.getUtf16Len());
}

jbyteArray ZemJUtil::newByteArray(JNIEnv* env, const void* data, uint32_t length) {
  if (length > static_cast<uint32_t>(INT32_MAX))
    zemThrowCheck("length", __LINE__, "zemjhf/zemjutil");
  jbyteArray array = env->NewByteArray(static_cast<jsize>(length));
  if (array == nullptr) throw zemj::JavaPending{};
  if (length > 0) {
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(length), static_cast<const jbyte*>(data));
    if (env->ExceptionCheck()) throw zemj::JavaPending{};
  }
  return array;
}

ReleaseByteArrayClass::ReleaseByteArrayClass(JNIEnv* env, jbyteArray array, jbyte* elements,
                                             jboolean /*isCopy*/)
    : m_env(env), m_array(array), m_elements(elements) {}

ReleaseByteArrayClass::~ReleaseByteArrayClass() {
  ZEMJ_TRACE("ReleaseByteArrayClass::~ReleaseByteArrayClass", << "");
  if (trc.on(VOB_TRACE_DETAIL)) trc.os(__LINE__) << "need to release array" << std::flush;
  m_env->ReleaseByteArrayElements(m_array, m_elements, 0);
}

namespace zemj {

std::atomic<int64_t>& liveObjects() {
  static std::atomic<int64_t> count{0};
  return count;
}

std::string traceText(JNIEnv* env, jstring text) noexcept {
  if (text == nullptr) return "NULL";
  try {
    return ZemJUtil::jstrToStr(env, text).getNative();
  } catch (...) {
    return "?";
  }
}

void raiseUnexpected(JNIEnv* env, const char* what, const char* unit) noexcept {
  try {
    zemThrowCheck(what, __LINE__, unit);
  } catch (const VobError& error) {
    ZemJException::raise(env, error);
  } catch (...) {
    if (!env->ExceptionCheck()) {
      jclass error = env->FindClass("java/lang/Error");
      if (error != nullptr) env->ThrowNew(error, what);
    }
  }
}

}  // namespace zemj
