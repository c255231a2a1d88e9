// The natives of VelaContext: theme query, build, copy, workflow insert,
// end-to-end merge, business flow and message interpretation, each a short
// sequence of core calls around the conversions of theme_marshal.h.
// Failures reach Java as exceptions; the result is then null or 0.
#include <algorithm>
#include <cstring>
#include <vector>

#include "buffers/interpret_record.h"
#include "com_orvane_vela_pyl_VelaContext.h"
#include "java_object.h"
#include "jni_text.h"
#include "native_entry.h"
#include "theme_close.h"
#include "theme_marshal.h"

RAS1_DEFINE_UNIT("PYLJNICX");

namespace {

using pyljni::JavaObject;

// Query options: every part, workflows in the version-5 layout, the
// client's or the element's workflow.
constexpr uint32_t kQueryClient = 0x200007B;
constexpr uint32_t kQueryServer = 0x2000077;

// Build options of the steps of jniBuildTheme (PYLBTOPT_... of the core).
constexpr uint32_t kBuildCopy = PYLBTOPT_COPY;
constexpr uint32_t kBuildRetry = PYLBTOPT_CLOSE | PYLBTOPT_RETRYCOUNT;
constexpr uint32_t kBuildConfirm = PYLBTOPT_CLOSE | PYLBTOPT_CONFIRM;
constexpr uint32_t kBuildThemeId = PYLBTOPT_CLOSE | PYLBTOPT_THEMEID;
constexpr uint32_t kBuildWorkflow = PYLBTOPT_CLOSE | PYLBTOPT_WORKFLOW;
constexpr uint32_t kBuildClientWorkflow = PYLBTOPT_CLOSE | PYLBTOPT_REQWORKFLOW;
constexpr uint32_t kBuildTrailers = PYLBTOPT_CLOSE | PYLBTOPT_TRAILERS;
constexpr uint32_t kBuildEte = PYLBTOPT_CLOSE | PYLBTOPT_ETEINFO;

// Which parts jniBuildTheme's options select.
constexpr jint kSelectThemeId = 0x01, kSelectRetry = 0x02, kSelectWorkflow = 0x04,
               kSelectEte = 0x08, kSelectTrailers = 0x10, kSelectConfirm = 0x20;

uint32_t low(jlong value) { return static_cast<uint32_t>(value); }
bool isTrue(jboolean value) { return value == 1; }

// One build call; a failure throws the thread's error into Java.
bool build(JNIEnv* env, HPYL context, HTHEME source, uint32_t options, const void* data,
           size_t length, HTHEME& target) {
  PYLJNI_TRACE("pyljni::build");
  PYLJNI_LINE(Args, "hPyl=%lx hTheme=%lx options=%lx length=%lu",
              static_cast<unsigned long>(context), static_cast<unsigned long>(source),
              static_cast<unsigned long>(options), static_cast<unsigned long>(length));
  PYLJNI_DUMP("build data", data, length);
  PYLBUFFER buffer{0, static_cast<uint32_t>(length), const_cast<void*>(data)};
  if (pylBuildTheme(context, source, options, data ? &buffer : nullptr, &target)) return true;
  pyljni::reportVelaError(env);
  return false;
}

// A theme the core made for a native is closed unless the native hands it
// out; `kept` is the caller's own theme, which stays.
struct UnclaimedTheme {
  HPYL context;
  const HTHEME& made;
  HTHEME kept = 0;
  bool claimed = false;
  ~UnclaimedTheme() {
    if (claimed || made == 0 || made == kept) return;
    pyljni::closeTheme(context, made);
  }
};

// A Java string into a fixed field of `size` bytes, terminated.
template <size_t N>
void stringToField(JNIEnv* env, jstring text, char (&field)[N]) {
  pyljni::copyToField(pyljni::utf8Of(env, text), field, N);
}

}  // namespace

extern "C" {

JNIEXPORT jobject JNICALL Java_com_orvane_vela_pyl_VelaContext_jniQueryTheme(JNIEnv* env, jclass,
                                                                             jlong context,
                                                                             jlong theme,
                                                                             jboolean client) {
  PYLJNI_TRACE("Java_com_orvane_vela_pyl_VelaContext_jniQueryTheme");
  return pyljni::guardedNative<jobject>(env, pyljniBlock_, [&]() -> jobject {
    PYLBUFFER result{};
    struct Release {
      PYLBUFFER& buffer;
      ~Release() {
        if (buffer.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(0, &buffer);
      }
    } release{result};
    PYLJNI_LINE(Args, "hPyl=%lx hTheme=%lx client=%d", static_cast<unsigned long>(low(context)),
                static_cast<unsigned long>(low(theme)), isTrue(client) ? 1 : 0);
    if (!pylQueryTheme(low(context), low(theme), isTrue(client) ? kQueryClient : kQueryServer,
                       &result)) {
      pyljni::reportVelaError(env);
      return nullptr;
    }
    PYLJNI_DUMP("theme query", result.pBuffer, result.BufLen);
    return pyljni::newThemeInfo(
        env, theme_buffers::Bytes{static_cast<const uint8_t*>(result.pBuffer), result.BufLen},
        isTrue(client));
  });
}

JNIEXPORT jlong JNICALL Java_com_orvane_vela_pyl_VelaContext_jniBuildTheme(
    JNIEnv* env, jclass, jlong context, jlong theme, jobject infoObject, jint options,
    jboolean close, jboolean client) {
  PYLJNI_TRACE("Java_com_orvane_vela_pyl_VelaContext_jniBuildTheme");
  return pyljni::guardedNative<jlong>(env, pyljniBlock_, [&]() -> jlong {
    const HPYL handle = low(context);
    HTHEME target = 0;
    // A later step the core refuses, or a getter of the info that throws,
    // leaves nobody else the handle of what the steps made.
    UnclaimedTheme unclaimed{handle, target, low(theme)};
    const auto handOut = [&] {
      unclaimed.claimed = true;
      return static_cast<jlong>(target);
    };
    if (!isTrue(close) && !build(env, handle, low(theme), kBuildCopy, nullptr, 0, target)) return 0;
    if (!infoObject) return handOut();
    if (target == 0) target = low(theme);
    JavaObject info = JavaObject::wrap(env, pyljni::className("VelaThemeInfo").c_str(), infoObject);
    if (options & kSelectRetry) {
      const jint retry = info.callInt("getRetryCount");
      if (!build(env, handle, target, kBuildRetry, &retry, sizeof retry, target)) return 0;
    }
    if (options & kSelectConfirm) {
      const std::vector<uint8_t> record =
          theme_buffers::confirmRecord(static_cast<uint32_t>(info.callInt("getConfirmFlags")));
      if (!build(env, handle, target, kBuildConfirm, record.data(), record.size(), target))
        return 0;
    }
    if (options & kSelectThemeId) {
      auto id = static_cast<jbyteArray>(info.callObject("getThemeId", "()[B"));
      if (id) {
        uint8_t bytes[PYL_ID_SIZE];
        const std::vector<uint8_t> given = pyljni::bytesOf(env, id);
        pyljni::copyToBytes(given.data(), given.size(), bytes, sizeof bytes);
        if (!build(env, handle, target, kBuildThemeId, bytes, sizeof bytes, target)) return 0;
      }
    }
    if (options & kSelectWorkflow) {
      jobject workflow = info.callObject("getWorkflow", "()Lcom/orvane/vela/pyl/VelaWorkflow;");
      uint32_t routes = 0;
      const std::vector<uint8_t> record =
          workflow ? pyljni::workflowRecordOf(env, workflow, routes) : std::vector<uint8_t>{};
      // A workflow without routes is not sent: the theme keeps its own.
      if (routes > 0 &&
          !build(env, handle, target, isTrue(client) ? kBuildClientWorkflow : kBuildWorkflow,
                 record.data(), pylWorkflowSize5(routes), target))
        return 0;
    }
    if (options & kSelectTrailers) {
      auto array =
          static_cast<jobjectArray>(info.callObject("getTrailersArray", "()[Ljava/lang/Object;"));
      if (array && env->GetArrayLength(array) > 0) {
        const std::vector<uint8_t> record = pyljni::trailerRecordOf(env, array);
        if (!build(env, handle, target, kBuildTrailers, record.data(), record.size(), target))
          return 0;
      }
    }
    if (options & kSelectEte) {
      const std::vector<uint8_t> ete = info.callBytes("getEteData");
      if (!ete.empty() && !build(env, handle, target, kBuildEte, ete.data(), ete.size(), target))
        return 0;
    }
    return handOut();
  });
}

JNIEXPORT jobject JNICALL Java_com_orvane_vela_pyl_VelaContext_jniInterpretMsg(
    JNIEnv* env, jclass, jlong context, jint options, jint messageType, jint priority,
    jint persistence, jint format, jint feedback, jint expiry, jint codePage, jint encoding,
    jbyteArray messageId, jbyteArray correlationId, jint status, jbyteArray data, jbyteArray tag,
    jint backoutCount, jlong seconds, jint millis, jint, jstring formatName, jstring subject,
    jstring messageName) {
  PYLJNI_TRACE("Java_com_orvane_vela_pyl_VelaContext_jniInterpretMsg");
  return pyljni::guardedNative<jobject>(env, pyljniBlock_, [&]() -> jobject {
    PYLMSG message{};
    message.Signature = PYLMSG_SIGNATURE;
    message.Version = PYLMSG_VERSION_3;
    message.MsgType = messageType;
    message.Priority = priority;
    message.Persistence = persistence;
    message.Format = format;
    message.Feedback = feedback;
    message.Expiry = expiry;
    message.CodePage = codePage;
    message.Encoding = encoding;
    const std::vector<uint8_t> id = pyljni::bytesOf(env, messageId);
    const std::vector<uint8_t> correl = pyljni::bytesOf(env, correlationId);
    pyljni::copyToBytes(id.data(), id.size(), message.MsgId, sizeof message.MsgId);
    pyljni::copyToBytes(correl.data(), correl.size(), message.CorrelId, sizeof message.CorrelId);
    message.Status = static_cast<uint32_t>(status);
    std::vector<uint8_t> body = pyljni::bytesOf(env, data);
    std::vector<uint8_t> tagBytes = pyljni::bytesOf(env, tag);
    message.MsgLen = static_cast<int32_t>(body.size());
    message.MsgBuffer =
        PYLBUFFER{0, static_cast<uint32_t>(body.size()), body.empty() ? nullptr : body.data()};
    message.TagLen = static_cast<int32_t>(tagBytes.size());
    message.TagBuffer = PYLBUFFER{0, static_cast<uint32_t>(tagBytes.size()),
                                  tagBytes.empty() ? nullptr : tagBytes.data()};
    message.BackoutCount = backoutCount;
    message.TimeStamp = PYLTIMESTAMP{static_cast<int32_t>(seconds), millis};
    stringToField(env, formatName, message.FormatName);
    stringToField(env, messageName, message.MsgName);
    stringToField(env, subject, message.SubjectName);
    const HPYL handle = low(context);
    PYLJNI_LINE(Args,
                "hPyl=%lx options=%lu msgType=%ld dataLength=%lu tagLength=%lu format=%s "
                "subject=%s name=%s",
                static_cast<unsigned long>(handle), static_cast<unsigned long>(options),
                static_cast<long>(messageType), static_cast<unsigned long>(body.size()),
                static_cast<unsigned long>(tagBytes.size()), message.FormatName,
                message.SubjectName, message.MsgName);
    PYLJNI_DUMP("message data", message.MsgBuffer.pBuffer, body.size());
    InterpretRecord record(handle, message);
    PYLMSGINFO& info = record.info;
    if (!pylInterpretMessage(handle, static_cast<uint32_t>(options), &message, &info)) {
      pyljni::reportVelaError(env);
      return nullptr;
    }
    // A Java exception while the result is made leaves nobody the theme.
    const HTHEME made = (info.Status & PYLMSGINFO_THEME) ? info.hTheme : 0;
    UnclaimedTheme unclaimed{handle, made};
    jobject result = pyljni::newMessageInfo(env, info);
    unclaimed.claimed = result != nullptr;
    return result;
  });
}

JNIEXPORT jlong JNICALL Java_com_orvane_vela_pyl_VelaContext_jniInsertWorkflow(
    JNIEnv* env, jclass, jlong context, jlong theme, jstring serviceName, jboolean close,
    jboolean replace) {
  PYLJNI_TRACE("Java_com_orvane_vela_pyl_VelaContext_jniInsertWorkflow");
  return pyljni::guardedNative<jlong>(env, pyljniBlock_, [&]() -> jlong {
    PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, {}, 0};
    stringToField(env, serviceName, service.ServiceName);
    const uint32_t options = (isTrue(close) ? PYLBTOPT_CLOSE : 0u) |
                             (isTrue(replace) ? PYLBTOPT_REPLACEWF : PYLBTOPT_INSERTWF);
    HTHEME target = 0;
    if (!build(env, low(context), low(theme), options, &service, sizeof service, target)) return 0;
    return target;
  });
}

JNIEXPORT jlong JNICALL Java_com_orvane_vela_pyl_VelaContext_jniCopyTheme(JNIEnv* env, jclass,
                                                                          jlong context,
                                                                          jlong theme) {
  PYLJNI_TRACE("Java_com_orvane_vela_pyl_VelaContext_jniCopyTheme");
  return pyljni::guardedNative<jlong>(env, pyljniBlock_, [&]() -> jlong {
    HTHEME target = 0;
    if (!build(env, low(context), low(theme), kBuildCopy, nullptr, 0, target)) return 0;
    return target;
  });
}

JNIEXPORT jlong JNICALL Java_com_orvane_vela_pyl_VelaContext_jniMergeEteInfo(
    JNIEnv* env, jclass, jlong context, jlong theme, jbyteArray ete, jboolean close) {
  PYLJNI_TRACE("Java_com_orvane_vela_pyl_VelaContext_jniMergeEteInfo");
  return pyljni::guardedNative<jlong>(env, pyljniBlock_, [&]() -> jlong {
    const std::vector<uint8_t> bytes = pyljni::bytesOf(env, ete);
    HTHEME target = 0;
    const uint32_t options = PYLBTOPT_MERGEETE | (isTrue(close) ? PYLBTOPT_CLOSE : 0u);
    if (!build(env, low(context), low(theme), options, bytes.data(), bytes.size(), target))
      return 0;
    return target;
  });
}

JNIEXPORT void JNICALL Java_com_orvane_vela_pyl_VelaContext_jniSetBusFlow(JNIEnv* env, jclass,
                                                                          jlong context,
                                                                          jstring flow,
                                                                          jstring operation) {
  PYLJNI_TRACE("Java_com_orvane_vela_pyl_VelaContext_jniSetBusFlow");
  pyljni::guardedNative<void>(env, pyljniBlock_, [&] {
    PYLBUSFLOW record{};
    record.Version = 1;
    stringToField(env, flow, record.BusinessFlowName);
    stringToField(env, operation, record.OperationName);
    uint8_t bytes[272] = {};
    std::memcpy(bytes, &record, std::min(sizeof record, sizeof bytes));
    HTHEME made = 0;
    if (!build(env, low(context), 0, PYLBTOPT_BUSFLOW, bytes, sizeof bytes, made)) return;
    // The handle the build returns carries nothing; it is closed at once.
    if (made) pyljni::closeTheme(low(context), made);
  });
}

}  // extern "C"
