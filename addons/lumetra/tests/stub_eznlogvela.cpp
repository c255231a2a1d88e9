// A log library that notes each record it is handed; built once more
// without logVelaETE.
#include <cstring>
#include <string>

#include "lumetra/lumetra_api.h"
#include "stub_calls.h"

LUMSTUB_EXPORT int32_t GetLogAPIVersion(char* version) {
  const std::string text = lumstub::Text("LOGVERSION", LUMETRA_LOG_API_VERSION);
  LumetraPutVersion(version, text.c_str());
  lumstub::Note("GetLogAPIVersion");
  return 0;
}

#ifndef LUMSTUB_WITHOUT_LOG
LUMSTUB_EXPORT int32_t logVelaETE(char* entry, const VelaLogRecord* record, int32_t days) {
  lumstub::Note(std::string("logVelaETE entry=") + (entry ? "1" : "0") +
                " theme=" + (record && record->themeId ? record->themeId : "") +
                " components=" + std::to_string(record ? record->numComponents : 0) +
                " days=" + std::to_string(days));
  return 0;
}
#endif
