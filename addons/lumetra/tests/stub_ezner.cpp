// A request library whose answers the test sets; GetActiveEntry fills the
// entry's start time, LUMSTUB_STARTED_MS before now.
#include <cstring>
#include <string>

#include "lumetra/lumetra_api.h"
#include "stub_calls.h"

LUMSTUB_EXPORT int32_t GetAPIVersion(char* version) {
  const std::string text = lumstub::Text("VERSION", LUMETRA_API_VERSION);
  LumetraPutVersion(version, text.c_str());
  lumstub::Note("GetAPIVersion");
  return 0;
}

LUMSTUB_EXPORT int32_t OpenRequest(int32_t entries, int32_t complete, int32_t active) {
  lumstub::Note("OpenRequest " + std::to_string(entries) + " " + std::to_string(complete) + " " +
                std::to_string(active));
  return lumstub::Answer("OPEN", 0);
}

LUMSTUB_EXPORT int32_t GetActiveEntry(char* entry, int32_t processId) {
  const int32_t answer = lumstub::Answer("ACTIVE", 0);
  lumstub::Note("GetActiveEntry " + std::to_string(processId));
  if (answer == LUMETRA_OK || answer == LUMETRA_FOUND_COMPLETE) {
    std::memset(entry, 0, LUMETRA_ENTRY_BYTES);
    std::strcpy(entry + LUMETRA_EXE_NAME, "stubexe");
    LumetraPutEntryWord(
        entry, LUMETRA_START_TIME,
        LumetraTickCount() - static_cast<uint32_t>(lumstub::Answer("STARTED_MS", 0)));
  }
  return answer;
}

LUMSTUB_EXPORT int32_t QueryEntryComplete(char*) {
  lumstub::Note("QueryEntryComplete");
  return lumstub::Answer("COMPLETE", 0);
}

LUMSTUB_EXPORT int32_t CloseRequest(void) {
  lumstub::Note("CloseRequest");
  return 0;
}
