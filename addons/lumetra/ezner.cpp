// "EZNER", the add-on's request library. A process on this platform has
// no window events to watch: the active entry of a process is the process
// itself at the moment it is asked for, and that action is complete when
// the agent next asks.
#include <mutex>

#include "EZNER_export.h"
#include "lumetra/lumetra_api.h"
#include "watch_entry.h"

namespace {

constexpr int32_t kNotOpen = 3;
constexpr int32_t kBadArgument = 4;

std::mutex stateLock;
bool opened = false;

bool isOpen() {
  std::lock_guard<std::mutex> hold(stateLock);
  return opened;
}

}  // namespace

extern "C" {

EZNER_EXPORT int32_t GetAPIVersion(char* version) {
  if (!version) return kBadArgument;
  LumetraPutVersion(version, LUMETRA_API_VERSION);
  return LUMETRA_OK;
}

EZNER_EXPORT int32_t OpenRequest(int32_t entries, int32_t completeSeconds, int32_t activeSeconds) {
  if (entries <= 0 || completeSeconds <= 0 || activeSeconds <= 0) return kBadArgument;
  std::lock_guard<std::mutex> hold(stateLock);
  opened = true;
  return LUMETRA_OK;
}

EZNER_EXPORT int32_t GetActiveEntry(char* entry, int32_t processId) {
  if (!entry) return kBadArgument;
  if (!isOpen()) return kNotOpen;
  return ezn::FillEntry(entry, processId) ? LUMETRA_OK : LUMETRA_NOT_YET;
}

EZNER_EXPORT int32_t QueryEntryComplete(char* entry) {
  if (!entry) return kBadArgument;
  if (!isOpen()) return kNotOpen;
  const uint32_t end = LumetraTickCount();
  LumetraPutEntryWord(entry, LUMETRA_END_TIME, end);
  LumetraPutEntryWord(entry, LUMETRA_ELAPSED_TIME,
                      end - LumetraEntryWord(entry, LUMETRA_START_TIME));
  LumetraPutEntryWord(entry, LUMETRA_STATUS, 0);
  return LUMETRA_OK;
}

EZNER_EXPORT int32_t CloseRequest(void) {
  std::lock_guard<std::mutex> hold(stateLock);
  opened = false;
  return LUMETRA_OK;
}

}  // extern "C"
