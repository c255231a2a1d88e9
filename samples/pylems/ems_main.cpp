// The console exception-message server: displays the exception messages of
// its element's queue, or returns each to the application whose call failed.
#include <cstdio>
#include <cstring>

#include "ems_server.h"

namespace pylems {
namespace {

constexpr uint32_t kGetOptions = 0x40000000 | 0x8000 | 0x2000 | 0x100 | 0x80;
constexpr uint32_t kPeekFirst = 0x200, kPeekNext = 0x400;

PYLMSG emptyMessage() {
  PYLMSG m;
  std::memset(&m, 0, sizeof m);
  m.Signature = PYLMSG_SIGNATURE;
  m.Version = 3;
  m.Priority = m.Persistence = m.Format = m.Feedback = m.Expiry = m.CodePage = m.Encoding = -2;
  return m;
}

void prepareInfo(PYLMSGINFO& info) {
  std::memset(&info, 0, sizeof info);
  info.Signature = PYLMSGINFO_SIGNATURE;
  info.Version = 2;
  info.Message = emptyMessage();
  PYLEXCEPTION& e = info.Exception;
  e.Signature = PYLEXCEPTION_SIGNATURE;
  e.Version = PYLEXCEPTION_VERSION_2;
  e.VelaConfData.Version = e.SystemConfData.Version = e.ErrorData.Version = PYLEXCPART_VERSION_1;
}

void releaseBuffer(HPYL handle, PYLBUFFER& buffer) {
  if ((buffer.Status & PYLBUFFER_LIBRARY) && buffer.pBuffer) pylFreeBuffer(handle, &buffer);
}

uint32_t lastReturnCode() {
  PYLERROR error;
  std::memset(&error, 0, sizeof error);
  pylGetLastError(&error);
  return error.Main.ReturnCode;
}

// The get loop; false when the program ends with status 1.
bool serve(EmsServer& server, int* errorStop) {
  const bool display = server.settings.action == EmsAction::Display;
  const bool verbose = server.settings.verbose;
  PYLGETOPT options;
  std::memset(&options, 0, sizeof options);
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = kGetOptions | (display ? kPeekFirst : 0);
  options.WaitLen = -2;
  for (;;) {
    PYLMSG message = emptyMessage();
    if (!pylGetRequest(server.handle, &message, &options, display ? nullptr : &server.sync,
                       nullptr)) {
      if (lastReturnCode() != PYLRC_NO_MSG_AVAILABLE) {
        reportError("Message Get Failed");
        *errorStop = 1;
        return true;
      }
      if (display) {
        if (verbose) std::printf("\nNo more EMS messages");
        return true;
      }
      continue;
    }
    if (verbose) std::printf("\nMessage received.  Processing.");
    PYLMSGINFO info;
    prepareInfo(info);
    if (!pylInterpretMessage(server.handle, 1, &message, &info)) {
      reportError("Interpret Message Failed");
      releaseBuffer(server.handle, message.MsgBuffer);
      *errorStop = 1;
      return true;
    }
    const bool carryOn =
        display ? displayMessage(server, message, info) : returnMessage(server, info);
    if (display && info.hTheme) {
      PYLHANDLE theme = info.hTheme;
      pylCloseHandle(server.handle, &theme);
    }
    releaseBuffer(server.handle, info.WorkFlow);
    releaseBuffer(server.handle, info.Message.MsgBuffer);
    releaseBuffer(server.handle, message.MsgBuffer);
    if (!carryOn) return false;
    if (display) options.ReceiveOptions = (options.ReceiveOptions & ~kPeekFirst) | kPeekNext;
  }
}

}  // namespace
}  // namespace pylems

int main(int argc, char** argv) {
  using namespace pylems;
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  if (emsAskedForHelp(argc, argv)) {
    writeEmsUsage(stdout);
    return 0;
  }
  EmsServer server;
  if (!readEmsCommandLine(argc, argv, server.settings, stdout, stderr)) return 1;
  const EmsSettings& s = server.settings;
  if (s.verbose) {
    std::printf("\nInitialising EMS Server - [%s]", s.element.c_str());
    std::printf("\nAction is [%s]\n", s.action == EmsAction::Display  ? "DISPLAY"
                                      : s.action == EmsAction::Return ? "RETURN"
                                                                      : "NONE");
  }
  PYLAPPDEF appDef;
  std::memset(&appDef, 0, sizeof appDef);
  appDef.Signature = PYLAPPDEF_SIGNATURE;
  appDef.Version = 3;
  std::snprintf(appDef.Name, sizeof appDef.Name, "%s", s.element.c_str());
  if (!pylServerInitialize(&appDef, &server.handle)) {
    reportError("Failed to initialize Server");
    return 1;
  }
  server.sync = PYLSYNC{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL};
  int errorStop = 0;
  const bool finished = serve(server, &errorStop);
  if (!pylTerminate(&server.handle)) reportError("Failed to terminate");
  if (!finished) return 1;
  if (s.verbose) std::printf("\nEMS Server ending\n\n");
  return errorStop;
}
