#include "zemj_exception.h"

#include <new>

#include "native_frame.h"
#include "vobutil/error.h"
#include "zemj_util.h"
#include "zemphf/zem_str.h"
#include "zemutil/error_raise.h"

RAS1_DEFINE_UNIT("ZEMJHF");

namespace {

constexpr const char* kUnit = "zemjhf/zemjexc";
constexpr const char* kClassPath = "com/orvane/vela/zem/ZemException";
constexpr const char* kConstructor =
    "(IIIILjava/lang/String;Ljava/lang/String;Lcom/orvane/vela/zem/ZemException;I)V";

// The exception object for the error with the given secondary (may be
// null); null with the VM's exception pending when a VM call failed.
jthrowable buildException(JNIEnv* env, const VobError& error, jthrowable secondary,
                          const char* objectCheck) {
  const ZemStr classPath(kClassPath, ZemStr::UTF8);
  jclass clazz = env->FindClass(classPath.getUtf8());
  if (clazz == nullptr) {
    if (env->ExceptionCheck()) throw zemj::JavaPending{};
    zemThrowCheck("clazz", __LINE__, kUnit);
  }
  jmethodID constructor = env->GetMethodID(clazz, "<init>", kConstructor);
  if (constructor == nullptr) throw zemj::JavaPending{};
  jstring location = ZemJUtil::strToJstr(env, error.getLocation());
  jstring message = ZemJUtil::strToJstr(env, error.getErrorMessage());
  jobject object = env->NewObject(clazz, constructor, static_cast<jint>(error.getReturnCode()),
                                  static_cast<jint>(error.getPosition()),
                                  static_cast<jint>(error.getFailedLayer()),
                                  static_cast<jint>(error.getErrorType()), message, location,
                                  secondary, static_cast<jint>(error.getReason()));
  if (object == nullptr) {
    if (env->ExceptionCheck()) throw zemj::JavaPending{};
    zemThrowCheck(objectCheck, __LINE__, kUnit);
  }
  return static_cast<jthrowable>(object);
}

// The last resort when even the exception cannot be built: a Java error
// that says so, unless the VM already has one pending.
void throwFallback(JNIEnv* env, const char* what) noexcept {
  if (env->ExceptionCheck()) return;
  jclass error = env->FindClass("java/lang/Error");
  if (error != nullptr) env->ThrowNew(error, what);
}

}  // namespace

jthrowable ZemJException::createSecondary(JNIEnv* env, const VobError& error) {
  ZEMJ_TRACE("ZemJException::createSecondary", << "env(" << env << ") ");
  return buildException(env, error, nullptr, "jObj");
}

void ZemJException::raise(JNIEnv* env, const VobError& error) noexcept {
  try {
    ZEMJ_TRACE("ZemJException::raise", << "env(" << env << ") ");
    // A pending exception of the VM is the better report; never throw over it.
    if (env->ExceptionCheck()) return;
    jthrowable secondary = nullptr;
    if (const VobError* cause = error.getSecondary()) secondary = createSecondary(env, *cause);
    jthrowable exception = buildException(env, error, secondary, "throwObj");
    if (env->Throw(exception) != 0) throwFallback(env, "ZemException could not be thrown");
  } catch (const zemj::JavaPending&) {
  } catch (const VobError& failed) {
    throwFallback(env, failed.getErrorMessage());
  } catch (const std::bad_alloc&) {
    throwFallback(env, "out of memory while building a ZemException");
  } catch (...) {
    throwFallback(env, "ZemException could not be built");
  }
}
