// The DISPLAY report of one exception message.
#include <cstdio>
#include <cstring>
#include <string>

#include "ems_server.h"
#include "ems_text.h"
#include "ems_theme.h"

namespace pylems {
namespace {

std::string resultText(const void* result) {
  char text[400];
  uint32_t length = sizeof text;
  text[0] = '\0';
  pylFormatError(result, VELA_ERROR_ERROR_FULL, text, &length);
  return text;
}

// A field of fixed size as text, never read past its end.
template <size_t N>
std::string field(const char (&text)[N]) {
  return std::string(text, strnlen(text, N));
}

void elementSection(const PYLEXCEPTION& e) {
  if (!(e.ExceptionFlags & PYLEXC_VELA_CONFIG)) {
    std::printf("\n\n No Wyn Configuration Data present.");
    return;
  }
  const PYLVELACONFDATA& c = e.VelaConfData;
  std::printf("\n\n Wyn Configuration Data:");
  std::printf("\n   Application Type .............: [%s]", elementTypeName(c.ElementType));
  std::printf("\n   Application Name .............: [%s]", field(c.ElementName).c_str());
  std::printf("\n   Input Queue Name .............: [%s]", field(c.QueueName).c_str());
  std::printf("\n   Associated Business Component : [%s]", field(c.ComponentName).c_str());
  std::printf("\n   Associated Business Service ..: [%s]", field(c.ServiceName).c_str());
  std::printf("\n   Node Name ....................: [%s]", field(c.NodeName).c_str());
}

void systemSection(const PYLEXCEPTION& e) {
  if (!(e.ExceptionFlags & PYLEXC_SYSTEM_CONFIG)) {
    std::printf("\n\n No System Configuration Data present.");
    return;
  }
  const PYLSYSCONFDATA& s = e.SystemConfData;
  std::printf("\n\n System Configuration Data:");
  std::printf("\n   Environment Type : [%s]", environmentTypeName(s.EnvironmentType));
  std::printf("\n   Environment OS ..: [%s]", environmentSystemName(s.EnvironmentType));
  std::printf("\n   Domain Name .....: [%s]", field(s.DomainName).c_str());
  std::printf("\n   User Id .........: [%s]", field(s.UserId).c_str());
  std::printf("\n   Program Name ....: [%s]", field(s.ProgramName).c_str());
  std::printf("\n   Process Id ......: [0x%x]", s.ProcessId);
  std::printf("\n   Thread Id .......: [0x%x]", s.ThreadId);
}

void stampSection(const PYLEXCEPTION& e) {
  if (!(e.ExceptionFlags & PYLEXC_TIMESTAMP)) {
    std::printf("\n\n No TimeStamp Data present.");
    return;
  }
  std::printf("\n\n TimeStamp Information:");
  std::printf("\n   TimeStamp : [%s]",
              stampText(e.TimeStamp.Seconds, e.TimeStamp.Millisecs).c_str());
}

void errorSection(const PYLEXCEPTION& e) {
  if (!(e.ExceptionFlags & PYLEXC_ERROR_DATA)) {
    std::printf("\n\n No Error Data present.");
    return;
  }
  const PYLERRORDATA& d = e.ErrorData;
  std::printf("\n\n Error Data:");
  std::printf("\n   Error ....: [%s]", resultText(&d.Error.Main).c_str());
  if (d.Error.Status & PYLERRSTAT_SUB)
    std::printf("\n   SubError .: [%s]", resultText(&d.Error.Sub).c_str());
  std::printf("\n   Operation : [%s]", callTypeName(d.CallType));
  std::printf("\n   QueueName : [%s]", field(d.QueueName).c_str());
}

void userSection(const PYLEXCEPTION& e) {
  if (!(e.ExceptionFlags & PYLEXC_USER_DATA)) {
    std::printf("\n\nNo User Data present.");
    return;
  }
  const PYLUSERDATA& u = e.UserData;
  std::printf("\n\nUser Data:-\n");
  const uint32_t length = u.UserBufLen > 0 ? static_cast<uint32_t>(u.UserBufLen) : 0;
  if (u.UserBuf.pBuffer) writeDump(stdout, u.UserBuf.pBuffer, std::min(length, u.UserBuf.BufLen));
}

bool workflowSection(const PYLBUFFER& buffer) {
  std::printf("\n\n WorkFlow Information:");
  const auto* data = static_cast<const unsigned char*>(buffer.pBuffer);
  EmsWorkflow w;
  if (!readWorkflow(data, data ? buffer.BufLen : 0, w)) {
    std::printf("\n\nError: workflow version %d not supported\n", static_cast<int>(w.version));
    return false;
  }
  std::printf("\n   Service .......: [%s]", w.service.c_str());
  std::printf("\n   Options .......: [%x]", w.options);
  for (size_t i = 0; i < w.routes.size(); ++i) {
    const EmsRoute& r = w.routes[i];
    std::printf("\n   %3.3d  QueueName : [%s]", static_cast<int>(i), r.queue.c_str());
    if (!r.component.empty()) std::printf("\n        Component : [%s]", r.component.c_str());
    if (!r.element.empty()) std::printf("\n        Element ..: [%s]", r.element.c_str());
    if (w.version == 4) {
      std::printf("\n        VelaVers .: [%x]", static_cast<unsigned>(r.version));
      std::printf("\n        CodePage .: [%s]", r.codePage.c_str());
    }
  }
  return true;
}

void messageSection(const PYLMSG& m) {
  std::printf("\n\n Format      %.8x MsgType  %.8x", m.Format, m.MsgType);
  std::printf("\n Persistence %.8x Priority %.8x", m.Persistence, m.Priority);
  std::printf("\n Feedback    %.8x Expiry   %.8x", m.Feedback, m.Expiry);
  std::printf("\n CodePage    %.8x Encoding %.8x", m.CodePage, m.Encoding);
  std::printf("\n MsgLen      %.8x TagLen   %.8x", m.MsgLen, m.TagLen);
  std::printf("\n\n MsgId:-\n");
  writeDump(stdout, m.MsgId, sizeof m.MsgId);
  std::printf("\n CorrelId:-\n");
  writeDump(stdout, m.CorrelId, sizeof m.CorrelId);
  std::printf("\n Message Data:-\n");
  const auto bounded = [](int32_t length, const PYLBUFFER& b) {
    return b.pBuffer && length > 0 ? std::min(static_cast<uint32_t>(length), b.BufLen) : 0u;
  };
  writeDump(stdout, m.MsgBuffer.pBuffer, bounded(m.MsgLen, m.MsgBuffer));
  if (m.TagLen > 0) {
    std::printf("\nTag Data:-\n");
    writeDump(stdout, m.TagBuffer.pBuffer, bounded(m.TagLen, m.TagBuffer));
  }
}

void retrySection(EmsServer& server, HTHEME theme) {
  PYLBUFFER result{0, 0, nullptr};
  if (!pylQueryTheme(server.handle, theme, 0x2000002, &result)) return;
  ItemView item;
  if (findQueryItem(result.pBuffer, result.BufLen, kItemRetryCount, &item) && item.length >= 4) {
    int32_t retries = 0;
    std::memcpy(&retries, item.data, sizeof retries);
    std::printf("\n Retry Count %d\n", retries);
  }
  if (result.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(server.handle, &result);
}

}  // namespace

bool displayMessage(EmsServer& server, PYLMSG& received, PYLMSGINFO& info) {
  std::printf("\n Wyn Exception Message Display ");
  if (info.Status & PYLMSGINFO_EXCEPTION) {
    elementSection(info.Exception);
    systemSection(info.Exception);
    stampSection(info.Exception);
    errorSection(info.Exception);
    userSection(info.Exception);
  }
  if ((info.Status & PYLMSGINFO_WORKFLOW) && !workflowSection(info.WorkFlow)) return false;
  if (info.Status & PYLMSGINFO_MESSAGE) {
    std::printf("\n\nPYLEMS: pMsg->Format=%.8x\n", received.Format);
    std::printf("\n\nPYLEMS: pMsgInfo->Message.Format=%.8x\n", info.Message.Format);
    messageSection(info.Message);
  } else {
    messageSection(received);
  }
  if (info.hTheme != 0) retrySection(server, info.hTheme);
  return true;
}

}  // namespace pylems
