// The natives of com.orvane.vela.vob.VobRepository. The handle is the
// address of a VobJniSession; the Java class serialises open calls against
// close and passes 0 once closed.
#include <memory>

#include "com_orvane_vela_vob_VobRepository.h"
#include "jni_frame.h"
#include "jni_strings.h"
#include "repository_session.h"
#include "vobtool/connection.h"
#include "vobutil/return_codes.h"
#include "vobutil/text_conversion.h"

namespace {

// Bounds of the arguments, in UTF-16 units.
constexpr uint32_t kMaxName = 1024;
constexpr uint32_t kMaxNamespace = 4096;
constexpr uint32_t kMaxSetting = 4096;

// Turns the handle back into the session it was made from in open. Only 0 can be told apart as
// closed; another value is used as an address unchecked, so the Java class must pass nothing but
// what open returned.
VobJniSession& session(jlong handle) {
  if (handle == 0)
    vobRaise(VOB_RC(VOBRC_BAD_PARAM), 1, VobError::API, {"vobjni", __LINE__, __FILE__, "1.0"},
             "The repository is closed");
  return *reinterpret_cast<VobJniSession*>(static_cast<intptr_t>(handle));
}

// Null and an empty string both come out as an empty setting, so a caller that must tell them
// apart has to look at the jstring itself. The bound counts UTF-16 units before the conversion,
// not the bytes after it.
std::string setting(JNIEnv* env, jstring value, const char* name) {
  if (value == nullptr) return std::string();
  const std::u16string text = vobjni::text(env, value, name, kMaxSetting);
  return vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), true);
}

// The list is copied into a vector because newStringArray takes vectors; the order of the messages
// is kept.
jobjectArray messages(JNIEnv* env, const std::list<std::string>& texts) {
  return vobjni::newStringArray(env, std::vector<std::string>(texts.begin(), texts.end()));
}

}  // namespace

// On success the caller owns the session through the returned handle and must give it back to
// close. On failure the result is 0 with an exception pending, and no session is left behind.
JNIEXPORT jlong JNICALL Java_com_orvane_vela_vob_VobRepository_open(JNIEnv* env, jclass,
                                                                    jstring host, jstring port,
                                                                    jstring user, jstring password,
                                                                    jstring ldif, jstring context) {
  return vobjni::guarded<jlong>(env, [&] {
    VobConnData data;
    data.host = setting(env, host, "host");
    data.port = setting(env, port, "port");
    data.userId = setting(env, user, "user");
    // Null and "" differ here: with a user given, a null password is replaced by the stored one
    // below, while "" stays an empty password.
    data.password = setting(env, password, "password");
    data.ldif = setting(env, ldif, "ldif");
    data.ctx = setting(env, context, "context");
    // Either an LDIF file or a host is enough. With ldif null and host "" the call is refused;
    // with ldif set, host may be null.
    if (data.ldif.empty() && data.host.empty())
      vobRaise(VOB_RC(VOBRC_BAD_PARAM), 1, VobError::API, {"vobjni", __LINE__, __FILE__, "1.0"},
               "The argument 'host' is null");
    // A user without a password binds as the tools do, with the settings'.
    if (!data.userId.empty() && password == nullptr)
      data.password = vobStoredPassword().value_or(std::string());
    // Held by a unique_ptr until the handle is made; from release() on, only close frees it.
    auto opened = std::make_unique<VobJniSession>(data);
    return static_cast<jlong>(reinterpret_cast<intptr_t>(opened.release()));
  });
}

// Does not go through session(), so a handle of 0 is no error here: deleting a null pointer does
// nothing. The session's own mutex cannot guard a running call against this, as it is destroyed
// with the session.
JNIEXPORT void JNICALL Java_com_orvane_vela_vob_VobRepository_close(JNIEnv* env, jclass,
                                                                    jlong handle) {
  vobjni::guarded<void>(env, [&] { delete reinterpret_cast<VobJniSession*>(handle); });
}

// The kind is passed on as it came; the session checks its range and raises for an unknown one. A
// namespace without such definitions gives whatever list the session returns, and null is returned
// only with an exception pending.
JNIEXPORT jobjectArray JNICALL Java_com_orvane_vela_vob_VobRepository_list(JNIEnv* env, jclass,
                                                                           jlong handle,
                                                                           jstring nameSpace,
                                                                           jint kind) {
  return vobjni::guarded<jobjectArray>(env, [&] {
    return vobjni::newStringArray(
        env, session(handle).list(vobjni::text(env, nameSpace, "namespace", kMaxNamespace), kind));
  });
}

JNIEXPORT jstring JNICALL Java_com_orvane_vela_vob_VobRepository_read(JNIEnv* env, jclass,
                                                                      jlong handle,
                                                                      jstring nameSpace, jint kind,
                                                                      jstring name) {
  // session(handle) is evaluated before the arguments of the call on it, so a closed repository is
  // reported before a string is looked at. The string arguments themselves have no fixed order: if
  // both are bad, either may be the one named.
  return vobjni::guarded<jstring>(env, [&] {
    return vobjni::newString(
        env, session(handle).read(vobjni::text(env, nameSpace, "namespace", kMaxNamespace), kind,
                                  vobjni::text(env, name, "name", kMaxName)));
  });
}

// JNI_FALSE without an exception means that the definition exists and overwrite was not set; with
// an exception pending it is only the neutral result.
JNIEXPORT jboolean JNICALL Java_com_orvane_vela_vob_VobRepository_store(
    JNIEnv* env, jclass, jlong handle, jstring nameSpace, jint kind, jstring name,
    jstring definition, jboolean overwrite) {
  return vobjni::guarded<jboolean>(env, [&] {
    // The definition may have up to 64 Mi units, which is 128 MiB as UTF-16, while names keep
    // their small bounds.
    return static_cast<jboolean>(session(handle).store(
        vobjni::text(env, nameSpace, "namespace", kMaxNamespace), kind,
        vobjni::text(env, name, "name", kMaxName),
        vobjni::text(env, definition, "definition", kVobJniMaxText), overwrite == JNI_TRUE));
  });
}

// A result of 0 with an exception pending does not mean that nothing was stored: entries written
// before the failure stay in the directory.
JNIEXPORT jint JNICALL Java_com_orvane_vela_vob_VobRepository_importXml(JNIEnv* env, jclass,
                                                                        jlong handle, jstring text,
                                                                        jboolean overwrite) {
  return vobjni::guarded<jint>(env, [&] {
    return static_cast<jint>(session(handle).importText(
        vobjni::text(env, text, "text", kVobJniMaxText), overwrite == JNI_TRUE));
  });
}

// JNI_FALSE stands for a definition that is not there. A missing namespace is an exception
// instead, as the identifier cannot be formed without it.
JNIEXPORT jboolean JNICALL Java_com_orvane_vela_vob_VobRepository_delete(JNIEnv* env, jclass,
                                                                         jlong handle,
                                                                         jstring nameSpace,
                                                                         jint kind, jstring name) {
  return vobjni::guarded<jboolean>(env, [&] {
    return static_cast<jboolean>(
        session(handle).remove(vobjni::text(env, nameSpace, "namespace", kMaxNamespace), kind,
                               vobjni::text(env, name, "name", kMaxName)));
  });
}

// Findings are returned as texts, not thrown, and no findings give an empty array. A stored format
// that fails to load as invalid also counts as a finding.
JNIEXPORT jobjectArray JNICALL Java_com_orvane_vela_vob_VobRepository_validateFormat(
    JNIEnv* env, jclass, jlong handle, jstring nameSpace, jstring name) {
  return vobjni::guarded<jobjectArray>(env, [&] {
    return messages(env, session(handle).validateFormat(
                             vobjni::text(env, nameSpace, "namespace", kMaxNamespace),
                             vobjni::text(env, name, "name", kMaxName)));
  });
}

JNIEXPORT jobjectArray JNICALL Java_com_orvane_vela_vob_VobRepository_validateMap(
    JNIEnv* env, jclass, jlong handle, jstring nameSpace, jstring name) {
  return vobjni::guarded<jobjectArray>(env, [&] {
    return messages(
        env, session(handle).validateMap(vobjni::text(env, nameSpace, "namespace", kMaxNamespace),
                                         vobjni::text(env, name, "name", kMaxName)));
  });
}

// The format is named by its namespace and name, but the condition is the text to check itself,
// hence the larger bound.
JNIEXPORT jobjectArray JNICALL Java_com_orvane_vela_vob_VobRepository_validateCondition(
    JNIEnv* env, jclass, jlong handle, jstring nameSpace, jstring format, jstring condition) {
  return vobjni::guarded<jobjectArray>(env, [&] {
    return messages(env, session(handle).validateCondition(
                             vobjni::text(env, nameSpace, "namespace", kMaxNamespace),
                             vobjni::text(env, format, "format", kMaxName),
                             vobjni::text(env, condition, "condition", kVobJniMaxText)));
  });
}
