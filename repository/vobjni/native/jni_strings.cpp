/*
 * Copies strings between the Java VM and VobUniString by explicit length, so no terminator is
 * needed. Failures are left as a pending Java exception and told by the return value, which the
 * caller must check before making further JNI calls.
 */
#include "jni_strings.h"

#include <algorithm>
#include <new>
#include <string>

#include "vobutil/uni_string.h"

namespace {

void throwJava(JNIEnv* env, const char* className, const char* text) {
  if (env->ExceptionCheck()) return;
  jclass clazz = env->FindClass(className);
  if (clazz != nullptr) env->ThrowNew(clazz, text);
}

}  // namespace

int vobJniToUniString(JNIEnv* env, jstring text, uint32_t maxUnits, VobUniString* out) {
  if (text == nullptr) {
    throwJava(env, "java/lang/NullPointerException", "a string argument is null");
    return -1;
  }
  const jsize length = env->GetStringLength(text);
  if (env->ExceptionCheck()) return -1;
  // The smaller bound wins: a caller passing a larger maxUnits is still held to kVobJniMaxText.
  if (static_cast<uint32_t>(length) > std::min(maxUnits, kVobJniMaxText)) {
    throwJava(env, "java/lang/IllegalArgumentException", "a string argument is too long");
    return -1;
  }
  try {
    std::u16string units(static_cast<size_t>(length), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // The region is copied into our own buffer, so there is nothing to release on the error paths.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (env->ExceptionCheck()) return -1;
    *out = VobUniString(units);
  } catch (const std::bad_alloc&) {
    throwJava(env, "java/lang/OutOfMemoryError", "no room for a string argument");
    return -1;
  }
  return 0;
}

jstring vobJniFromUniString(JNIEnv* env, const VobUniString* text) {
  // A null pointer gives an empty Java string, not a Java null.
  if (text == nullptr) return env->NewString(nullptr, 0);
  return env->NewString(reinterpret_cast<const jchar*>(text->data()),
                        static_cast<jsize>(text->length()));
}
