#include "theme_marshal.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "java_object.h"
#include "jni_failures.h"
#include "jni_text.h"
#include "jni_trace.h"
#include "jx_env.h"

RAS1_DEFINE_UNIT("PYLJNIOB");

namespace pyljni {

std::string className(const char* name) { return std::string(kPackage) + name; }

namespace {

using theme_buffers::Bytes;

// A field string, or null for the fields an older record lacks.
jstring fieldOrNull(JNIEnv* env, bool present, const char* field, size_t size) {
  return present ? fieldString(env, field, size) : nullptr;
}

jobject newList(JNIEnv* env) {
  return JavaObject::create(env, "java/util/LinkedList", "()V").release();
}

void addToList(JNIEnv* env, jobject list, jobject element) {
  JavaObject::wrap(env, "java/util/LinkedList", list)
      .callVoid("add", "(Ljava/lang/Object;)Z", element);
  env->DeleteLocalRef(element);
}

// Whole fields of a Java getter into a route or service record.
template <size_t N>
void fill(JavaObject& object, const char* getter, char (&field)[N]) {
  copyToField(object.callString(getter), field, N);
}

}  // namespace

void throwVelaError(JNIEnv* env, const char* text) noexcept {
  if (env->ExceptionCheck()) return;
  jclass type = env->FindClass(kVelaErrorClass);
  if (type) env->ThrowNew(type, text);
}

jobject newWorkflow(JNIEnv* env, Bytes record) {
  PYLJNI_TRACE("pyljni::newWorkflow");
  PYLJNI_LINE(Args, "record=%lx length=%lu", reinterpret_cast<unsigned long>(record.data),
              static_cast<unsigned long>(record.length));
  theme_buffers::WorkflowView view;
  if (!theme_buffers::readWorkflow(record, view)) {
    throwVelaError(env, "Invalid workflow record");
    throw PylJavaException{};
  }
  jobject routes = newList(env);
  for (uint32_t i = 0; i < view.routes; ++i) {
    LocalFrame frame(env, LocalFrame::kPerElement);
    const PYLWROUTE_4 r = theme_buffers::routeOf(view, i);
    const bool v5 = view.current;
    jobject route =
        JavaObject::create(
            env, className("VelaRoute").c_str(),
            "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;"
            "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
            static_cast<jint>(r.Type), fieldString(env, r.TargetQueue, sizeof r.TargetQueue),
            fieldString(env, r.TargetElement, sizeof r.TargetElement),
            fieldString(env, r.TargetComponent, sizeof r.TargetComponent),
            static_cast<jint>(r.Flags), fieldString(env, r.TargetCodePage, sizeof r.TargetCodePage),
            fieldOrNull(env, v5, r.SourceService, sizeof r.SourceService),
            fieldOrNull(env, v5, r.SourceFlow, sizeof r.SourceFlow),
            fieldOrNull(env, v5, r.SourceOperation, sizeof r.SourceOperation))
            .release();
    addToList(env, routes, route);
  }
  const PYLWSERVICE_5 s = theme_buffers::serviceOf(view);
  const bool v5 = view.current;
  jobject service =
      JavaObject::create(env, className("VelaWorkflowService").c_str(),
                         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                         "Ljava/lang/String;Ljava/lang/String;)V",
                         fieldString(env, s.ServiceName, sizeof s.ServiceName),
                         fieldString(env, s.Component, sizeof s.Component),
                         fieldString(env, s.Audit, sizeof s.Audit),
                         fieldOrNull(env, v5, s.SourceService, sizeof s.SourceService),
                         fieldOrNull(env, v5, s.SourceFlow, sizeof s.SourceFlow),
                         fieldOrNull(env, v5, s.SourceOperation, sizeof s.SourceOperation))
          .release();
  return JavaObject::create(env, className("VelaWorkflow").c_str(),
                            "(Lcom/orvane/vela/pyl/VelaWorkflowService;Ljava/util/LinkedList;)V",
                            service, routes)
      .release();
}

jobject newThemeInfo(JNIEnv* env, Bytes result, bool client) {
  PYLJNI_TRACE("pyljni::newThemeInfo");
  PYLJNI_LINE(Args, "result=%lx length=%lu client=%d", reinterpret_cast<unsigned long>(result.data),
              static_cast<unsigned long>(result.length), client ? 1 : 0);
  theme_buffers::QueryItems items;
  if (!theme_buffers::readQueryItems(result, items)) {
    throwVelaError(env, "Invalid theme query result");
    throw PylJavaException{};
  }
  jbyteArray id = nullptr;
  if (items.themeId) {
    uint8_t bytes[PYL_ID_SIZE];
    copyToBytes(items.themeId->data, items.themeId->length, bytes, sizeof bytes);
    id = newByteArray(env, bytes, PYL_ID_SIZE);
  }
  const jint retry = items.retry && items.retry->length >= 4
                         ? static_cast<jint>(theme_buffers::wordAt(items.retry->data))
                         : 0;
  jobject workflow = nullptr;
  if (const auto& record = client ? items.clientWorkflow : items.workflow)
    workflow = newWorkflow(env, *record);
  jbyteArray ete = items.ete ? newByteArray(env, items.ete->data, items.ete->length)
                             : newByteArray(env, nullptr, 0);
  jobject trailers = newList(env);
  if (items.trailers) {
    std::vector<theme_buffers::Trailer> entries;
    if (!theme_buffers::readTrailers(*items.trailers, entries)) {
      throwVelaError(env, "Invalid trailer list");
      throw PylJavaException{};
    }
    for (const theme_buffers::Trailer& t : entries) {
      LocalFrame frame(env, LocalFrame::kPerElement);
      jobject trailer = JavaObject::create(env, className("VelaTrailer").c_str(), "(II[B)V",
                                           static_cast<jint>(t.type), static_cast<jint>(t.method),
                                           newByteArray(env, t.data.data, t.data.length))
                            .release();
      addToList(env, trailers, trailer);
    }
  }
  jint confirm = 0;
  if (items.confirm) {
    const std::optional<uint32_t> flags = theme_buffers::readConfirm(*items.confirm);
    if (!flags) {
      throwVelaError(env, "Invalid confirm flags");
      throw PylJavaException{};
    }
    confirm = static_cast<jint>(*flags);
  }
  return JavaObject::create(env, className("VelaThemeInfo").c_str(),
                            "([BILcom/orvane/vela/pyl/VelaWorkflow;ILjava/util/LinkedList;[B)V", id,
                            retry, workflow, confirm, trailers, ete)
      .release();
}

std::vector<uint8_t> workflowRecordOf(JNIEnv* env, jobject workflowObject, uint32_t& routeCount) {
  PYLJNI_TRACE("pyljni::workflowRecordOf");
  PYLJNI_LINE(Args, "workflow=%lx", reinterpret_cast<unsigned long>(workflowObject));
  JavaObject workflow = JavaObject::wrap(env, className("VelaWorkflow").c_str(), workflowObject);
  auto array =
      static_cast<jobjectArray>(workflow.callObject("getRoutesArray", "()[Ljava/lang/Object;"));
  std::vector<PYLWROUTE_4> routes;
  forEachElement(env, array, [&](jobject element) {
    JavaObject route = JavaObject::wrap(env, className("VelaRoute").c_str(), element);
    PYLWROUTE_4& r = routes.emplace_back();
    r.Type = route.callInt("getType");
    fill(route, "getTargetQueue", r.TargetQueue);
    fill(route, "getTargetElement", r.TargetElement);
    fill(route, "getTargetComponent", r.TargetComponent);
    r.Flags = static_cast<uint32_t>(route.callInt("getFlags"));
    r.TargetRelease = 320;
    fill(route, "getTargetCodePage", r.TargetCodePage);
    fill(route, "getSourceService", r.SourceService);
    fill(route, "getSourceFlow", r.SourceFlow);
    fill(route, "getSourceOperation", r.SourceOperation);
  });
  if (array) env->DeleteLocalRef(array);
  PYLWSERVICE_5 service{};
  JavaObject part = JavaObject::wrap(
      env, className("VelaWorkflowService").c_str(),
      workflow.callObject("getWorkflowService", "()Lcom/orvane/vela/pyl/VelaWorkflowService;"));
  if (!part.isNull()) {
    fill(part, "getService", service.ServiceName);
    fill(part, "getComponent", service.Component);
    fill(part, "getAudit", service.Audit);
    fill(part, "getSourceService", service.SourceService);
    fill(part, "getSourceFlow", service.SourceFlow);
    fill(part, "getSourceOperation", service.SourceOperation);
  }
  std::vector<const PYLWROUTE_4*> pointers;
  for (const PYLWROUTE_4& r : routes) pointers.push_back(&r);
  routeCount = static_cast<uint32_t>(routes.size());
  return theme_buffers::workflowRecord(&service, pointers);
}

std::vector<uint8_t> trailerRecordOf(JNIEnv* env, jobjectArray array) {
  PYLJNI_TRACE("pyljni::trailerRecordOf");
  const jsize count = array ? env->GetArrayLength(array) : 0;
  PYLJNI_LINE(Args, "trailers=%lu", static_cast<unsigned long>(count));
  std::vector<std::vector<uint8_t>> data(static_cast<size_t>(count));
  std::vector<theme_buffers::Trailer> trailers(static_cast<size_t>(count));
  size_t i = 0;
  forEachElement(env, array, [&](jobject element) {
    JavaObject trailer = JavaObject::wrap(env, className("VelaTrailer").c_str(), element);
    trailers[i].type = static_cast<uint32_t>(trailer.callInt("getType"));
    trailers[i].method = static_cast<uint32_t>(trailer.callInt("getMethod"));
    data[i] = trailer.callBytes("getData");
    trailers[i].data = Bytes{data[i].data(), data[i].size()};
    ++i;
  });
  return theme_buffers::trailerRecord(trailers);
}

jobject newMessage(JNIEnv* env, const PYLMSG& m) {
  const auto msgLen = static_cast<size_t>(std::max(m.MsgLen, 0));
  const auto tagLen = static_cast<size_t>(std::max(m.TagLen, 0));
  // The data lengths never exceed the buffers they are read from.
  const size_t dataBytes = m.MsgBuffer.pBuffer ? std::min<size_t>(msgLen, m.MsgBuffer.BufLen) : 0;
  const size_t tagBytes = m.TagBuffer.pBuffer ? std::min<size_t>(tagLen, m.TagBuffer.BufLen) : 0;
  PYLJNI_TRACE("pyljni::newMessage");
  PYLJNI_LINE(Args, "msgType=%ld dataLength=%lu tagLength=%lu", static_cast<long>(m.MsgType),
              static_cast<unsigned long>(dataBytes), static_cast<unsigned long>(tagBytes));
  PYLJNI_DUMP("message data", m.MsgBuffer.pBuffer, dataBytes);
  return JavaObject::create(
             env, className("VelaMessage").c_str(),
             "(IIIIIIII[B[BI[B[BIJILjava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V",
             m.MsgType, m.Priority, m.Persistence, m.Format, m.Feedback, m.Expiry, m.CodePage,
             m.Encoding, newByteArray(env, m.MsgId, PYL_ID_SIZE),
             newByteArray(env, m.CorrelId, PYL_ID_SIZE), static_cast<jint>(m.Status),
             newByteArray(env, m.MsgBuffer.pBuffer, dataBytes),
             newByteArray(env, m.TagBuffer.pBuffer, tagBytes), m.BackoutCount,
             static_cast<jlong>(static_cast<uint32_t>(m.TimeStamp.Seconds)),
             static_cast<jint>(m.TimeStamp.Millisecs),
             fieldString(env, m.FormatName, sizeof m.FormatName),
             fieldString(env, m.SubjectName, sizeof m.SubjectName),
             fieldString(env, m.MsgName, sizeof m.MsgName), jlong{0})
      .release();
}

jobject newVelaError(JNIEnv* env, const PYLERROR& error) {
  PYLJNI_TRACE("pyljni::newVelaError");
  PYLJNI_LINE(Args, "status=%lu compCode=%ld returnCode=%ld",
              static_cast<unsigned long>(error.Status), static_cast<long>(error.Main.CompCode),
              static_cast<long>(error.Main.ReturnCode));
  jstring texts[2][2] = {};
  const PYLSUBERROR* results[] = {&error.Main, &error.Sub};
  for (int k = 0; k < 2; ++k) {
    if (!(error.Status & (k == 0 ? PYLERRSTAT_MAIN : PYLERRSTAT_SUB))) continue;
    for (uint32_t format : {VELA_ERROR_ERROR_COMPACT, VELA_ERROR_ERROR_FULL}) {
      char text[4096] = {};
      uint32_t size = sizeof text;
      pylFormatError(results[k], format, text, &size);
      text[sizeof text - 1] = '\0';
      texts[k][format] = newJavaString(env, text);
    }
  }
  const PYLSUBERROR& m = error.Main;
  const PYLSUBERROR& s = error.Sub;
  return JavaObject::create(
             env, kVelaErrorClass,
             "(IIIIIIILjava/lang/String;Ljava/lang/String;Ljava/lang/String;IIIIIILjava/lang/"
             "String;Ljava/lang/String;Ljava/lang/String;)V",
             static_cast<jint>(error.Status), m.CompCode, m.ReturnCode, m.OpType, m.Reason,
             m.Position, m.ErrorType, fieldString(env, m.Data, sizeof m.Data), texts[0][0],
             texts[0][1], s.CompCode, s.ReturnCode, s.OpType, s.Reason, s.Position, s.ErrorType,
             fieldString(env, s.Data, sizeof s.Data), texts[1][0], texts[1][1])
      .release();
}

jobject newExceptionInfo(JNIEnv* env, const PYLEXCEPTION& e) {
  PYLJNI_TRACE("pyljni::newExceptionInfo");
  const uint32_t flags = e.ExceptionFlags;
  PYLJNI_LINE(Args, "flags=%lx", static_cast<unsigned long>(flags));
  jobject config = nullptr, system = nullptr, errorData = nullptr;
  jbyteArray user = nullptr;
  if (flags & PYLEXC_VELA_CONFIG) {
    const PYLVELACONFDATA& c = e.VelaConfData;
    config =
        JavaObject::create(env, className("VelaConfig").c_str(),
                           "(Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;Ljava/lang/"
                           "String;Ljava/lang/String;)V",
                           fieldString(env, c.ElementName, sizeof c.ElementName), c.ElementType,
                           fieldString(env, c.ComponentName, sizeof c.ComponentName),
                           fieldString(env, c.QueueName, sizeof c.QueueName),
                           fieldString(env, c.ServiceName, sizeof c.ServiceName),
                           fieldString(env, c.NodeName, sizeof c.NodeName))
            .release();
  }
  if (flags & PYLEXC_SYSTEM_CONFIG) {
    const PYLSYSCONFDATA& s = e.SystemConfData;
    system = JavaObject::create(env, className("VelaSystemConfig").c_str(),
                                "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;JJ)V",
                                static_cast<jint>(s.EnvironmentType),
                                fieldString(env, s.DomainName, sizeof s.DomainName),
                                fieldString(env, s.UserId, sizeof s.UserId),
                                fieldString(env, s.ProgramName, sizeof s.ProgramName),
                                static_cast<jlong>(s.ProcessId), static_cast<jlong>(s.ThreadId))
                 .release();
  }
  if (flags & PYLEXC_ERROR_DATA) {
    const PYLERRORDATA& d = e.ErrorData;
    errorData = JavaObject::create(env, className("VelaExcErrorData").c_str(),
                                   "(Lcom/orvane/vela/pyl/VelaError;ILjava/lang/String;)V",
                                   newVelaError(env, d.Error), d.CallType,
                                   fieldString(env, d.QueueName, sizeof d.QueueName))
                    .release();
  }
  if (flags & PYLEXC_USER_DATA) {
    const PYLUSERDATA& u = e.UserData;
    const size_t length =
        u.UserBuf.pBuffer
            ? std::min<size_t>(static_cast<size_t>(std::max(u.UserBufLen, 0)), u.UserBuf.BufLen)
            : 0;
    user = newByteArray(env, u.UserBuf.pBuffer, length);
  }
  const bool timed = flags & PYLEXC_TIMESTAMP;
  return JavaObject::create(
             env, className("VelaExceptionInfo").c_str(),
             "(JILcom/orvane/vela/pyl/VelaConfig;Lcom/orvane/vela/pyl/VelaSystemConfig;"
             "Lcom/orvane/vela/pyl/VelaExcErrorData;[B)V",
             static_cast<jlong>(timed ? static_cast<uint32_t>(e.TimeStamp.Seconds) : 0u),
             static_cast<jint>(timed ? e.TimeStamp.Millisecs : 0), config, system, errorData, user)
      .release();
}

jobject newMessageInfo(JNIEnv* env, const PYLMSGINFO& info) {
  PYLJNI_TRACE("pyljni::newMessageInfo");
  PYLJNI_LINE(Args, "status=%lx hTheme=%lx", static_cast<unsigned long>(info.Status),
              static_cast<unsigned long>(info.hTheme));
  jobject message = nullptr, workflow = nullptr, exception = nullptr;
  if (info.Status & PYLMSGINFO_MESSAGE) message = newMessage(env, info.Message);
  if ((info.Status & PYLMSGINFO_WORKFLOW) && info.WorkFlow.pBuffer)
    workflow = newWorkflow(
        env, Bytes{static_cast<const uint8_t*>(info.WorkFlow.pBuffer), info.WorkFlow.BufLen});
  if (info.Status & PYLMSGINFO_EXCEPTION) exception = newExceptionInfo(env, info.Exception);
  const jlong theme = (info.Status & PYLMSGINFO_THEME) ? static_cast<jlong>(info.hTheme) : 0;
  return JavaObject::create(env, className("VelaMessageInfo").c_str(),
                            "(Lcom/orvane/vela/pyl/VelaWorkflow;JLcom/orvane/vela/pyl/VelaMessage;"
                            "Lcom/orvane/vela/pyl/VelaExceptionInfo;)V",
                            workflow, theme, message, exception)
      .release();
}

void reportVelaError(JNIEnv* env) {
  PYLJNI_TRACE("reportVelaError");
  PYLERROR error{};
  pylGetLastError(&error);
  auto thrown = static_cast<jthrowable>(newVelaError(env, error));
  if (env->Throw(thrown) != 0) PYLJNI_LINE(Note, "throwToJava() failed");
}

}  // namespace pyljni
