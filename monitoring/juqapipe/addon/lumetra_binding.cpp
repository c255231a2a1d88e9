#include "addon/lumetra_binding.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "hozbase/hoz_error.h"
#include "hozbase/trace_note.h"
#include "saq/bss1.h"
#include "settings/global_info.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

constexpr const char* kRequests = "EZNER";
constexpr const char* kLog = "EZNLOGVELA";

void report(int code, int line) {
  hoz::hozError(nullptr, code, 100, 0, 0, 2, line, "LumetraInitialization", "", "hozapipe",
                code == hoz::HOZRC_FAILED_LUMETRA_VERSION ? "HOZRC_FAILED_LUMETRA_VERSION"
                                                          : "HOZRC_FAILED_LUMETRA_BADLIB");
}

// The system error code a failed load or look-up leaves: errno of the
// file, or 0 when the loader refused the file itself.
int systemError() { return errno; }

// The library file of the folder HOZLUMTLIB names; empty (never loaded)
// unless the folder is an absolute path.
std::string libraryPath(const char* name) {
  const char* folder = BSS1_GetEnv("HOZLUMTLIB", nullptr);
  if (!folder || folder[0] != '/') return "";
  std::string path = folder;
  if (path.back() != '/') path += '/';
  return path + "lib" + name + ".so";
}

bool load(osl::SharedLibrary& library, const char* name) {
  errno = 0;
  const std::string path = libraryPath(name);
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  return library.loadFile(path);
}

template <typename Fn>
Fn entryPoint(const osl::SharedLibrary& library, const char* name) {
  return reinterpret_cast<Fn>(library.symbol(name));
}

// The version text the call writes, cut at its buffer.
std::string versionOf(LumetraGetVersionFn call) {
  char text[LUMETRA_VERSION_BYTES] = {};
  call(text);
  text[sizeof text - 1] = 0;
  return text;
}

void clearEntryPoints(GlobalInfo& info) {
  info.LumetraOpenRequest = nullptr;
  info.LumetraGetActiveEntry = nullptr;
  info.LumetraQueryEntryComplete = nullptr;
  info.LumetraCloseRequest = nullptr;
  info.LumetraGetVersion = nullptr;
  info.LumetraLogVela = nullptr;
  info.LumetraLogGetVersion = nullptr;
}

void unloadBoth(GlobalInfo& info) {
  clearEntryPoints(info);
  info.LumetraHandleLog.unload();
  info.LumetraHandle.unload();
}

bool bindRequests(GlobalInfo& info) {
  if (!load(info.LumetraHandle, kRequests)) {
    HOZ_ERROR_NOTE("Failed to load EZNER DLL - %d. Lumetra may not be installed.\n", systemError());
    return false;
  }
  const osl::SharedLibrary& library = info.LumetraHandle;
  info.LumetraOpenRequest = entryPoint<LumetraOpenRequestFn>(library, "OpenRequest");
  info.LumetraGetActiveEntry = entryPoint<LumetraGetActiveEntryFn>(library, "GetActiveEntry");
  info.LumetraQueryEntryComplete =
      entryPoint<LumetraQueryEntryCompleteFn>(library, "QueryEntryComplete");
  info.LumetraCloseRequest = entryPoint<LumetraCloseRequestFn>(library, "CloseRequest");
  info.LumetraGetVersion = entryPoint<LumetraGetVersionFn>(library, "GetAPIVersion");
  if (!info.LumetraOpenRequest || !info.LumetraGetActiveEntry || !info.LumetraQueryEntryComplete ||
      !info.LumetraCloseRequest || !info.LumetraGetVersion) {
    HOZ_ERROR_NOTE("All required EZNER DLL routines not found\n");
    report(hoz::HOZRC_FAILED_LUMETRA_BADLIB, __LINE__);
    unloadBoth(info);
    return false;
  }
  const std::string version = versionOf(info.LumetraGetVersion);
  if (version != LUMETRA_API_VERSION) {
    HOZ_ERROR_NOTE("Invalid Version of Lumetra EZNER DLL %s <> %s\n", version.c_str(),
                   LUMETRA_API_VERSION);
    report(hoz::HOZRC_FAILED_LUMETRA_VERSION, __LINE__);
    unloadBoth(info);
    return false;
  }
  return true;
}

bool bindLog(GlobalInfo& info) {
  if (!load(info.LumetraHandleLog, kLog)) {
    HOZ_ERROR_NOTE("Failed to load EZNLOGVELA DLL - %d. Lumetra may not be installed.\n",
                   systemError());
    unloadBoth(info);
    return false;
  }
  const osl::SharedLibrary& library = info.LumetraHandleLog;
  info.LumetraLogVela = entryPoint<LumetraLogVelaFn>(library, "logVelaETE");
  if (!info.LumetraLogVela) HOZ_ERROR_NOTE("GetProcAddress(logVelaETE) Failed - %d", ENOENT);
  info.LumetraLogGetVersion = entryPoint<LumetraGetVersionFn>(library, "GetLogAPIVersion");
  if (!info.LumetraLogGetVersion)
    HOZ_ERROR_NOTE("GetProcAddress(GetLogAPIVersion) Failed - %d", ENOENT);
  if (!info.LumetraLogVela || !info.LumetraLogGetVersion) {
    HOZ_ERROR_NOTE("All required EZNLOGVELA DLL routines not found\n");
    report(hoz::HOZRC_FAILED_LUMETRA_BADLIB, __LINE__);
    unloadBoth(info);
    return false;
  }
  const std::string version = versionOf(info.LumetraLogGetVersion);
  if (version != LUMETRA_LOG_API_VERSION) {
    HOZ_ERROR_NOTE("Invalid Version of Lumetra EZNLOGVELA DLL %s <> %s\n", version.c_str(),
                   LUMETRA_LOG_API_VERSION);
    report(hoz::HOZRC_FAILED_LUMETRA_VERSION, __LINE__);
    unloadBoth(info);
    return false;
  }
  return true;
}

}  // namespace

void LumetraInitialization() {
  GlobalInfo& info = Global();
  if (!info.lumetraLock) return;
  info.lumetraLock->Lock();
  if (!info.LumetraOK && bindRequests(info) && bindLog(info)) {
    info.LumetraOK = 1;
    const int32_t result =
        info.LumetraOpenRequest(info.LumetraEntries, info.LumetraComplete, info.LumetraActive);
    if (result == LUMETRA_OK || result == LUMETRA_NOT_YET)
      info.LumetraOpen = 1;
    else if (result != LUMETRA_NOT_OPENED)
      HOZ_ERROR_NOTE("Failed to open request with EZNER DLL, RC = %d\n", result);
  }
  info.lumetraLock->Unlock();
}

void LumetraTermination() {
  GlobalInfo& info = Global();
  if (!info.lumetraLock) return;
  info.lumetraLock->Lock();
  if (info.LumetraOK) {
    if (info.LumetraOpen) info.LumetraCloseRequest();
    info.LumetraOpen = 0;
    info.LumetraOK = 0;
    unloadBoth(info);
  }
  info.lumetraLock->Unlock();
}

}  // namespace juq
