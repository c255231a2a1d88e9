// "EZNLOGVELA", the add-on's log library: each end-to-end record becomes
// one line in the add-on's log (vela_log_file.h), followed by one line per
// intermediate hop, with the window data of the user action when given.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "EZNLOGVELA_export.h"
#include "lumetra/lumetra_api.h"
#include "vela_log_file.h"

namespace {

constexpr int32_t kBadArgument = 4;
constexpr int32_t kNotWritten = 5;
// Hops a record may list: more than any workflow holds.
constexpr uint32_t kMaxComponents = 10000;

const char* text(const char* value) { return value ? value : ""; }

// A bounded text of the entry buffer.
std::string entryText(const char* entry, int offset, size_t width) {
  return std::string(entry + offset, strnlen(entry + offset, width));
}

void append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append(std::string& out, const char* format, ...) {
  char line[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  out += line;
}

}  // namespace

extern "C" {

EZNLOGVELA_EXPORT int32_t GetLogAPIVersion(char* version) {
  if (!version) return kBadArgument;
  LumetraPutVersion(version, LUMETRA_LOG_API_VERSION);
  return LUMETRA_OK;
}

EZNLOGVELA_EXPORT int32_t logVelaETE(char* entry, const VelaLogRecord* record, int32_t days) {
  if (!record || record->numComponents > kMaxComponents) return kBadArgument;
  std::string lines;
  append(lines,
         "ete theme=%s service=%s client=%s node=%s nickname=%s send=%" PRIu32 ".%03" PRIu32
         " receive=%" PRIu32 ".%03" PRIu32 " response=%" PRIu32 " service_ms=%" PRIu32
         " transport=%" PRIu32 " sent=%" PRIu32 " received=%" PRIu32 " components=%" PRIu32,
         text(record->themeId), text(record->service), text(record->client), text(record->node),
         text(record->nickName), record->sendTime.seconds, record->sendTime.millis,
         record->receiveTime.seconds, record->receiveTime.millis, record->velaETE,
         record->serviceTime, record->transportTime, record->sendLength, record->receiveLength,
         record->numComponents);
  if (entry)
    append(lines, " exe=%s elapsed=%" PRIu32 " status=%" PRIu32 " host=%s",
           entryText(entry, LUMETRA_EXE_NAME, LUMETRA_EXE_NAME_BYTES).c_str(),
           LumetraEntryWord(entry, LUMETRA_ELAPSED_TIME), LumetraEntryWord(entry, LUMETRA_STATUS),
           entryText(entry, LUMETRA_HOST_NAME, LUMETRA_HOST_NAME_BYTES).c_str());
  lines += '\n';
  const VelaLogComponent* hops = VelaLogComponentsConst(record);
  for (uint32_t k = 0; k < record->numComponents; ++k)
    append(lines, "hop %" PRIu32 " component=%s element=%s node=%s service_ms=%" PRIu32 "\n", k,
           text(hops[k].component), text(hops[k].element), text(hops[k].node), hops[k].serviceTime);
  return ezn::AppendToLog(lines, days) ? LUMETRA_OK : kNotWritten;
}

}  // extern "C"
