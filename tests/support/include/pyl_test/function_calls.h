// The calls of the messaging function API that tests make again and again:
// records filled for a call, the last error as text, a commit, and a get
// that waits, in bounded polls, for a message to arrive.
#pragma once

#include <time.h>

#include <cstring>
#include <string>

#include "pyl/pyl.h"

namespace pyl_test {

inline PYLERROR lastError() {
  PYLERROR error;
  std::memset(&error, 0, sizeof error);
  pylGetLastError(&error);
  return error;
}

inline std::string errorText(PYLSUBERROR& info) {
  char text[1024];
  uint32_t size = sizeof text;
  pylFormatError(&info, VELA_ERROR_ERROR_FULL, text, &size);
  return text;
}

inline std::string lastErrorText() {
  PYLERROR error = lastError();
  return errorText(error.Main);
}

inline PYLAPPDEF appDefOf(const char* name) {
  PYLAPPDEF appDef;
  std::memset(&appDef, 0, sizeof appDef);
  appDef.Signature = PYLAPPDEF_SIGNATURE;
  appDef.Version = 3;
  std::strcpy(appDef.Name, name);
  return appDef;
}

// A message in the named format, every field from the profile; data null
// leaves the buffer to the library (a get).
inline PYLMSG messageOf(const char* format, const char* data) {
  PYLMSG message;
  std::memset(&message, 0, sizeof message);
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  message.Priority = message.Persistence = message.Feedback = message.Expiry = message.CodePage =
      message.Encoding = PYL_FROM_PROFILE;
  message.Format = PYLFMT_BY_NAME;
  std::strcpy(message.FormatName, format);
  if (data) {
    message.MsgLen = static_cast<int32_t>(std::strlen(data));
    message.MsgBuffer.BufLen = static_cast<uint32_t>(std::strlen(data));
    message.MsgBuffer.pBuffer = const_cast<char*>(data);
  }
  return message;
}

inline PYLGETOPT getOptionsOf(uint32_t receiveOptions) {
  PYLGETOPT options;
  std::memset(&options, 0, sizeof options);
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = receiveOptions;
  return options;
}

inline PYLSERVICE serviceOf(const char* name) {
  PYLSERVICE service;
  std::memset(&service, 0, sizeof service);
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  std::strcpy(service.ServiceName, name);
  return service;
}

inline PYLSYNC localSync() {
  PYLSYNC sync;
  std::memset(&sync, 0, sizeof sync);
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = PYLSYNC_LOCAL;
  return sync;
}

inline bool commit(HPYL handle) {
  PYLSYNC sync = localSync();
  return pylCommit(handle, &sync) == 1;
}

inline bool rollback(HPYL handle) {
  PYLSYNC sync = localSync();
  return pylRollback(handle, &sync) == 1;
}

using GetCall = int32_t (*)(HPYL, PYLMSG*, PYLGETOPT*, PYLSYNC*, HTHEME*);

// Gets into a library buffer, polling while nothing has arrived yet (at
// most 20000 polls a millisecond apart).
inline bool getPolling(GetCall get, HPYL handle, PYLMSG& message, PYLGETOPT& options,
                       HTHEME& theme) {
  for (int poll = 0; poll < 20000; ++poll) {
    if (get(handle, &message, &options, nullptr, &theme)) return true;
    if (lastError().Main.ReturnCode != PYLRC_NO_MSG_AVAILABLE) return false;
    const timespec pause{0, 1000000};
    nanosleep(&pause, nullptr);
  }
  return false;
}

}  // namespace pyl_test
