// Reports through the messaging core: the error-action exit receives the
// YIXEARDATA record as the exception's user data and chooses the actions.
#include <cstring>

#include "oslayer/process.h"
#include "yixerf/yixerf.h"

namespace {

struct ReportArguments {
  HPYL handle;
  PYLSYNC* sync;
  PYLMSG* message;
  HTHEME* theme;
  const void* errorId;
  uint32_t errorIdLength;
  const char* storageQueue;
  const char* connectorName;
  const yixXcptDesc* table;
  const char* inserts[4];
  const char* emsService;
  uint32_t suppress;
  uint32_t alert;
  uint32_t callType;
  uint32_t returnCode;
  char* buffer;
  uint32_t length;
};

void copyText(char* field, std::size_t size, const std::string& text) {
  std::strncpy(field, text.c_str(), size - 1);
  field[size - 1] = '\0';
}

int32_t reportError(const ReportArguments& a) {
  if (!a.connectorName) return 0;
  YIXEARDATA data{};
  data.ConnectorName = a.connectorName;
  data.CallType = a.callType;
  data.ErrorIdLength = a.errorIdLength;
  data.ErrorId = a.errorId;
  data.CustomerTable = a.table;
  for (int i = 0; i < 4; ++i) data.Inserts[i] = a.inserts[i];
  data.Suppress = a.suppress;
  data.StorageQueue = a.storageQueue;
  data.Alert = a.alert;
  data.TextBufferLength = a.length;
  data.TextBuffer = a.buffer;
  data.EmsService = a.emsService ? a.emsService : "";

  PYLEPOPT_1 options{};
  options.Signature = PYLEPOPT_SIGNATURE;
  options.Version = 1;

  PYLEXCEPTION exception{};
  exception.Signature = PYLEXCEPTION_SIGNATURE;
  exception.Version = PYLEXCEPTION_VERSION_2;
  exception.ExceptionFlags = PYLEXC_USER_DATA;
  exception.SystemConfData.Version = PYLEXCPART_VERSION_1;
  copyText(exception.SystemConfData.ProgramName, sizeof exception.SystemConfData.ProgramName,
           osl::programPath());
  exception.SystemConfData.ProcessId = osl::processId();
  exception.ErrorData.Version = PYLEXCPART_VERSION_1;
  if (a.returnCode != 0) exception.ErrorData.Error.Main.ReturnCode = a.returnCode;
  exception.UserData.Version = PYLEXCPART_VERSION_1;
  exception.UserData.UserBuf.pBuffer = &data;
  exception.UserData.UserBuf.BufLen = sizeof data;
  exception.UserData.UserBufLen = sizeof data;

  // A report about no message in particular describes an empty one.
  PYLMSG empty = yixStringMessage(nullptr, 0);
  PYLMSG* message = a.message ? a.message : &empty;
  if (!pylReportError(a.handle, &options, message, &exception, a.sync, a.theme)) return -3;
  return options.DefaultAction != options.Actions ? -1 : 0;
}

}  // namespace

int32_t yixReportVelaError(HPYL handle, PYLSYNC* sync, PYLMSG* message, HTHEME* theme,
                           const void* errorId, uint32_t errorIdLength, const char* storageQueue,
                           const char* connectorName, const char* insert1, const char* insert2,
                           const char* insert3, const char* insert4, uint32_t suppress,
                           uint32_t alert, char* buffer, uint32_t length) {
  return reportError({handle,
                      sync,
                      message,
                      theme,
                      errorId,
                      errorIdLength,
                      storageQueue,
                      connectorName,
                      nullptr,
                      {insert1, insert2, insert3, insert4},
                      "",
                      suppress,
                      alert,
                      PYLCALLTYPE_APPLICATION,
                      0,
                      buffer,
                      length});
}

int32_t yixReportConnectorError(HPYL handle, PYLSYNC* sync, PYLMSG* message, HTHEME* theme,
                                const void* errorId, uint32_t errorIdLength,
                                const char* storageQueue, const char* connectorName,
                                const yixXcptDesc* customerTable, const char* insert1,
                                const char* insert2, const char* insert3, const char* insert4,
                                const char* emsService, uint32_t alert, uint32_t callType,
                                uint32_t returnCode, char* buffer, uint32_t length) {
  return reportError({handle,
                      sync,
                      message,
                      theme,
                      errorId,
                      errorIdLength,
                      storageQueue,
                      connectorName,
                      customerTable,
                      {insert1, insert2, insert3, insert4},
                      emsService,
                      0,
                      alert,
                      callType,
                      returnCode,
                      buffer,
                      length});
}
