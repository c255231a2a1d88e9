/*
 * Carries strings and failures between C++ and the Java VM. A failure ends as one pending Java
 * exception: raise builds it from a VobError, raiseInternal first turns plain text into a
 * VobError, and throwError falls back to java.lang.Error when that building fails. JavaPending
 * marks the case where the VM has already set an exception of its own, so it is passed up and
 * nothing is thrown over it. Strings come in through text and go out through newString, on which
 * the array builders rest.
 */
#include "jni_frame.h"

#include "jni_strings.h"
#include "vobutil/return_codes.h"
#include "vobutil/text_conversion.h"
#include "vobutil/uni_string.h"

namespace {

constexpr const char* kExceptionClass = "com/orvane/vela/vob/VobException";
// Return code, position and error type, then message and location. NewObject in raise must pass
// them in this order, as JNI does not check variadic arguments against the signature.
constexpr const char* kConstructor = "(IIILjava/lang/String;Ljava/lang/String;)V";

// The VM's own failure is the better report: never throw over it.
void throwError(JNIEnv* env, const char* what) noexcept {
  if (env->ExceptionCheck()) return;
  jclass error = env->FindClass("java/lang/Error");
  if (error != nullptr) env->ThrowNew(error, what);
}

jstring checked(jstring value) {
  if (value == nullptr) throw vobjni::JavaPending{};
  return value;
}

// Error and validation texts are in the process code page, as the tools
// print them; what does not convert shows as substitutes.
jstring nativeText(JNIEnv* env, const char* value) {
  const std::string text = value == nullptr ? std::string() : value;
  uint32_t substitutions = 0;
  return vobjni::newString(
      env, vobToUnicode(text.data(), static_cast<uint32_t>(text.size()), false, &substitutions));
}

// An empty vector gives an array of length 0, not null.
template <typename Text>
jobjectArray stringArray(JNIEnv* env, const std::vector<Text>& values) {
  jclass stringClass = env->FindClass("java/lang/String");
  if (stringClass == nullptr) throw vobjni::JavaPending{};
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(values.size()), stringClass, nullptr);
  env->DeleteLocalRef(stringClass);
  if (array == nullptr) throw vobjni::JavaPending{};
  jsize index = 0;
  for (const Text& value : values) {
    jstring element = vobjni::newString(env, value);
    env->SetObjectArrayElement(array, index++, element);
    // Kept until the native returns, 1000 texts would hold 1000 local references. DeleteLocalRef
    // is allowed with an exception pending, so the check can follow it.
    env->DeleteLocalRef(element);
    if (env->ExceptionCheck()) throw vobjni::JavaPending{};
  }
  return array;
}

}  // namespace

namespace vobjni {

// A failed lookup just returns, since the VM has then set its own exception. Nothing may leave
// this noexcept function, hence the catch-all.
void raise(JNIEnv* env, const VobError& error) noexcept {
  try {
    if (env->ExceptionCheck()) return;
    jclass clazz = env->FindClass(kExceptionClass);
    if (clazz == nullptr) return;
    jmethodID constructor = env->GetMethodID(clazz, "<init>", kConstructor);
    if (constructor == nullptr) return;
    jstring message = nativeText(env, error.getErrorMessage());
    jstring location = nativeText(env, error.getLocation());
    jobject exception = env->NewObject(clazz, constructor, static_cast<jint>(error.getReturnCode()),
                                       static_cast<jint>(error.getPosition()),
                                       static_cast<jint>(error.getErrorType()), message, location);
    if (exception == nullptr) return;
    if (env->Throw(static_cast<jthrowable>(exception)) != 0)
      throwError(env, "VobException could not be thrown");
  } catch (const JavaPending&) {
  } catch (...) {
    throwError(env, "VobException could not be built");
  }
}

void raiseInternal(JNIEnv* env, const char* what) noexcept {
  try {
    // Raised only to be caught below, which gives raise a VobError with code and location.
    vobRaise(VOB_RC(VOBRC_INTERNAL_ERROR), 1, VobError::ERROR,
             {"vobjni", __LINE__, __FILE__, "1.0"}, what);
  } catch (const VobError& error) {
    raise(env, error);
  } catch (...) {
    throwError(env, what);
  }
}

// Null and length are checked before vobJniToUniString, whose own checks would raise other Java
// exceptions without the argument's name. With maxUnits 1024, 1024 units pass and 1025 are
// refused.
std::u16string text(JNIEnv* env, jstring value, const char* name, uint32_t maxUnits) {
  if (value == nullptr)
    vobRaise(VOB_RC(VOBRC_BAD_PARAM), 1, VobError::API, {"vobjni::text", __LINE__, __FILE__, "1.0"},
             std::string("The argument '") + name + "' is null");
  const jsize length = env->GetStringLength(value);
  if (env->ExceptionCheck()) throw JavaPending{};
  if (static_cast<uint32_t>(length) > maxUnits)
    vobRaise(VOB_RC(VOBRC_BAD_PARAM), 2, VobError::API, {"vobjni::text", __LINE__, __FILE__, "1.0"},
             std::string("The argument '") + name + "' is longer than " + std::to_string(maxUnits) +
                 " characters");
  VobUniString units;
  if (vobJniToUniString(env, value, maxUnits, &units) != 0) throw JavaPending{};
  return std::u16string(units.data(), units.length());
}

jstring newString(JNIEnv* env, const std::u16string& value) {
  const VobUniString units(value);
  return checked(vobJniFromUniString(env, &units));
}

jstring newString(JNIEnv* env, const std::string& value) { return nativeText(env, value.c_str()); }

jobjectArray newStringArray(JNIEnv* env, const std::vector<std::u16string>& values) {
  return stringArray(env, values);
}

jobjectArray newStringArray(JNIEnv* env, const std::vector<std::string>& values) {
  return stringArray(env, values);
}

}  // namespace vobjni
