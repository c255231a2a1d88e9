// The session's operations on themes: one pylBuildTheme per change, since
// the messaging layer takes one build option per call.
#include <cstring>
#include <new>
#include <vector>

#include "buffers/interpret_record.h"
#include "frame/impl_access.h"
#include "frame/method_trace.h"
#include "messages/impl_message.h"
#include "msginfo/impl_message_info.h"
#include "session/impl_context.h"
#include "themes/theme_records.h"

PYLO_TRACE_UNIT("PYLOICTH");

namespace {

constexpr uint32_t kQueryClient = PYLQTOPT_WFLOW_5 | PYLQTOPT_THEMEID | PYLQTOPT_RETRYCOUNT |
                                  PYLQTOPT_REQWORKFLOW | PYLQTOPT_ETEINFO | PYLQTOPT_TRAILERS |
                                  PYLQTOPT_CONFIRM;
constexpr uint32_t kQueryElement = PYLQTOPT_WFLOW_5 | PYLQTOPT_THEMEID | PYLQTOPT_RETRYCOUNT |
                                   PYLQTOPT_WORKFLOW | PYLQTOPT_ETEINFO | PYLQTOPT_TRAILERS |
                                   PYLQTOPT_CONFIRM;
constexpr size_t kBusinessFlowSize = 272;

// One build: source (0 for none) with option and data into target.
int32_t buildOnce(HPYL handle, uint32_t source, uint32_t option, const void* data, size_t length,
                  uint32_t& target) {
  PYLBUFFER buffer{0, static_cast<uint32_t>(length), const_cast<void*>(data)};
  HTHEME built = 0;
  const int32_t result =
      pylBuildTheme(handle, source, option, option == PYLBTOPT_COPY ? nullptr : &buffer, &built);
  if (result == 1) target = built;
  return result;
}

}  // namespace

bool VelaImplContext::queryTheme(VelaThemeInfo& info, uint32_t theme, bool client) {
  PYLO_TRACE("VelaImplContext::queryTheme");
  if (!checkConnected(Vela::CallQueryTheme, __LINE__)) return pyloTrace.exit(false);
  PYLBUFFER result{0, 0, nullptr};
  const int32_t answer =
      pylQueryTheme(m_handle, theme, client ? kQueryClient : kQueryElement, &result);
  if (answer != 1) return pyloTrace.exit(record(answer));
  VelaImplThemeInfo* impl =
      readThemeQuery(static_cast<const uint8_t*>(result.pBuffer), result.BufLen, client);
  pylFreeBuffer(0, &result);
  if (!impl)
    return pyloTrace.exit(fail(PYLORC_BUFFER_ERROR, Vela::CallQueryTheme, __LINE__,
                               "VelaImplContext::queryTheme", "Theme query result not valid"));
  info = VelaImplAccess::wrap<VelaThemeInfo>(impl);
  return pyloTrace.exit(record(1));
}

bool VelaImplContext::buildTheme(VelaTheme& newTheme, uint32_t source, const VelaThemeInfo& info,
                                 unsigned int options, bool close, bool client) {
  PYLO_TRACE("VelaImplContext::buildTheme");
  PYLO_TRACE_ARGS(this, args << "source=" << source << "; options=" << options
                             << "; close=" << static_cast<int>(close)
                             << "; client=" << static_cast<int>(client) << "; ");
  if (!checkConnected(Vela::CallBuildTheme, __LINE__)) return pyloTrace.exit(false);
  uint32_t target = 0;
  if (!close && buildOnce(m_handle, source, PYLBTOPT_COPY, nullptr, 0, target) != 1)
    return pyloTrace.exit(record(0));
  VelaImplThemeInfo* parts = VelaImplAccess::impl(info);
  if (!parts) {
    VelaImplAccess::setTheme(newTheme, target);
    return pyloTrace.exit(record(1));
  }
  if (target == 0) target = source;
  std::vector<uint8_t> data;
  // Each change builds on the theme before it and closes that one.
  auto change = [&](uint32_t option, const void* bytes, size_t length) {
    return buildOnce(m_handle, target, option | PYLBTOPT_CLOSE, bytes, length, target) == 1;
  };
  bool built = true;
  bool outOfMemory = false;
  try {
    const uint32_t retry = parts->m_retryCount;
    if (built && (options & VELA_THEMEPART_RETRYCOUNT))
      built = change(PYLBTOPT_RETRYCOUNT, &retry, sizeof retry);
    if (built && (options & VELA_THEMEPART_CONFIRM)) {
      data = confirmRecord(parts->m_confirmFlags);
      built = change(PYLBTOPT_CONFIRM, data.data(), data.size());
    }
    if (built && (options & VELA_THEMEPART_THEMEID))
      built =
          change(PYLBTOPT_THEMEID, static_cast<const void*>(parts->m_themeId), VelaMsgId::kLength);
    if (built && (options & VELA_THEMEPART_WORKFLOW) && parts->m_workflow &&
        parts->m_workflow->m_routes && parts->m_workflow->m_routes->first()) {
      data = workflowRecord(*parts->m_workflow);
      built = change(client ? PYLBTOPT_REQWORKFLOW : PYLBTOPT_WORKFLOW, data.data(), data.size());
    }
    if (built && (options & VELA_THEMEPART_TRAILERS) && parts->m_trailers &&
        parts->m_trailers->first()) {
      data = trailerRecord(*parts->m_trailers);
      built = change(PYLBTOPT_TRAILERS, data.data(), data.size());
    }
    if (built && (options & VELA_THEMEPART_ETEINFO) && parts->m_ete &&
        !parts->m_ete->m_bytes.empty())
      built = change(PYLBTOPT_ETEINFO, parts->m_ete->m_bytes.data(), parts->m_ete->m_bytes.size());
  } catch (const std::bad_alloc&) {
    built = false;
    outOfMemory = true;
  }
  if (!built) {
    if (outOfMemory)
      fail(PYLORC_BUFFER_ERROR, Vela::CallBuildTheme, __LINE__, "VelaImplContext::buildTheme");
    else
      record(0);
    // The copy made for the changes is not handed out: it goes.
    if (target != source) {
      PYLHANDLE stale = target;
      pylCloseHandle(m_handle, &stale);
    }
    return pyloTrace.exit(false);
  }
  VelaImplAccess::setTheme(newTheme, target);
  return pyloTrace.exit(record(1));
}

bool VelaImplContext::copyTheme(VelaTheme& newTheme, uint32_t source) {
  if (!checkConnected(Vela::CallCopyTheme, __LINE__)) return false;
  uint32_t target = 0;
  if (buildOnce(m_handle, source, PYLBTOPT_COPY, nullptr, 0, target) != 1) return record(0);
  VelaImplAccess::setTheme(newTheme, target);
  return record(1);
}

bool VelaImplContext::mergeEteInfo(VelaTheme& newTheme, uint32_t source, const VelaEteInfo& info,
                                   bool close) {
  if (!checkConnected(Vela::CallMergeEteInfo, __LINE__)) return false;
  const VelaImplEteInfo* ete = VelaImplAccess::impl(info);
  const void* bytes = ete && !ete->m_bytes.empty() ? ete->m_bytes.data() : nullptr;
  const size_t length = bytes ? ete->m_bytes.size() : 0;
  uint32_t target = 0;
  if (buildOnce(m_handle, source, PYLBTOPT_MERGEETE | (close ? PYLBTOPT_CLOSE : 0), bytes, length,
                target) != 1)
    return record(0);
  VelaImplAccess::setTheme(newTheme, target);
  return record(1);
}

bool VelaImplContext::insertWorkflow(VelaTheme& newTheme, uint32_t source,
                                     const VelaBusinessService& service, bool close, bool replace) {
  const uint32_t callType = replace ? Vela::CallReplaceWorkflow : Vela::CallInsertWorkflow;
  if (!checkConnected(callType, __LINE__)) return false;
  const unsigned char* record_ = VelaImplAccess::record(service);
  if (!record_)
    return fail(PYLORC_BUFFER_ERROR, callType, __LINE__, "VelaImplContext::insertWorkflow");
  const uint32_t option =
      (replace ? PYLBTOPT_REPLACEWF : PYLBTOPT_INSERTWF) | (close ? PYLBTOPT_CLOSE : 0);
  uint32_t target = 0;
  if (buildOnce(m_handle, source, option, record_, sizeof(PYLSERVICE), target) != 1)
    return record(0);
  VelaImplAccess::setTheme(newTheme, target);
  return record(1);
}

bool VelaImplContext::setBusinessFlow(const VelaBusinessFlow& flow) {
  if (!checkConnected(Vela::CallSetBusinessFlow, __LINE__)) return false;
  const unsigned char* bytes = VelaImplAccess::record(flow);
  if (!bytes)
    return fail(PYLORC_BUFFER_ERROR, Vela::CallSetBusinessFlow, __LINE__,
                "VelaImplContext::setBusinessFlow");
  uint32_t built = 0;
  if (buildOnce(m_handle, 0, PYLBTOPT_BUSFLOW, bytes, kBusinessFlowSize, built) != 1)
    return record(0);
  // The flow is the connection's; the theme the build made carries
  // nothing else and is not handed out.
  if (built != 0) {
    PYLHANDLE made = built;
    pylCloseHandle(m_handle, &made);
  }
  return record(1);
}

bool VelaImplContext::interpretMessage(VelaMessageInfo& info, const VelaImplMessage& message,
                                       unsigned int options) {
  PYLO_TRACE("VelaImplContext::interpretMessage");
  PYLO_TRACE_ARGS(this, args << "options=" << options << "; ");
  if (!checkConnected(Vela::CallInterpretMessage, __LINE__)) return pyloTrace.exit(false);
  PYLMSG raw = message.record();
  InterpretRecord filled(m_handle, raw);
  const int32_t answer = pylInterpretMessage(m_handle, options, &raw, &filled.info);
  if (answer != 1) return pyloTrace.exit(record(answer));
  VelaImplMsgInfo* impl = readMessageInfo(filled.info, this);
  if (!impl) {
    // The theme the layer made for the information is not handed out: it goes.
    if ((filled.info.Status & PYLMSGINFO_THEME) && filled.info.hTheme != 0) {
      PYLHANDLE made = filled.info.hTheme;
      pylCloseHandle(m_handle, &made);
    }
    return pyloTrace.exit(fail(PYLORC_BUFFER_ERROR, Vela::CallInterpretMessage, __LINE__,
                               "VelaImplContext::interpretMessage",
                               "Message information not valid"));
  }
  info = VelaImplAccess::wrap<VelaMessageInfo>(impl);
  return pyloTrace.exit(record(1));
}
