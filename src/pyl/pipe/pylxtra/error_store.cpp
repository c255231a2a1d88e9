// Storing one error result into a thread's error status record.
#include <cstring>
#include <string_view>

#include "pylxtra/pyl_error.h"
#include "text_buffer.h"

namespace {

constexpr size_t kMaxDataText = PYL_ERROR_DATA_SIZE - 1;
// Longer module names lose their beginning, not their end: a name of 60 characters is stored
// without its first 10.
constexpr size_t kMaxModuleName = 50;
// "Data(" and ") " around the message.
constexpr size_t kDataFrame = 7;

// Picks the main or the sub result and updates the status bits to match. The first error goes to
// Main and later ones to Sub, each overwriting the one before. PYLETYPE_FORCE_MAIN overwrites Main
// instead, and PYLETYPE_PUSH moves the old Main to Sub first.
PYLSUBERROR* chooseSlot(PYLERROR& status, uint32_t& errorType) {
  if (errorType & PYLETYPE_PUSH) {
    if (status.Status & PYLERRSTAT_MAIN) {
      // Has to happen before the caller fills Main, or the older result would be lost.
      status.Sub = status.Main;
      status.Status |= PYLERRSTAT_SUB;
      errorType &= ~PYLETYPE_PUSH;
    } else {
      status.Status |= PYLERRSTAT_MAIN;
    }
    return &status.Main;
  }
  if ((status.Status & PYLERRSTAT_MAIN) && !(errorType & PYLETYPE_FORCE_MAIN)) {
    status.Status |= PYLERRSTAT_SUB;
    return &status.Sub;
  }
  status.Status |= PYLERRSTAT_MAIN;
  return &status.Main;
}

// Data(message) Module(file name:line) Build(build stamp), at most 199 characters.
void buildDataText(char (&data)[PYL_ERROR_DATA_SIZE], const char* sourceFile, int32_t line,
                   const char* message) {
  pyl::TextBuffer<PYL_ERROR_DATA_SIZE> text;
  if (message && *message) {
    // Reserves the 7 frame characters, so of 199 at most 192 belong to the message and the closing
    // parenthesis still fits.
    const size_t messageLength = strnlen(message, kMaxDataText - kDataFrame);
    text.append("Data(");
    text.append(std::string_view(message, messageLength));
    text.append(") ");
  }
  // Without a source file the text still names a module, as "Unknown".
  std::string_view module = sourceFile ? pylGetFileName(sourceFile) : "Unknown";
  if (module.size() > kMaxModuleName) module.remove_prefix(module.size() - kMaxModuleName);
  text.appendf("%s(%.*s:%d) %s(%s)", "Module", static_cast<int>(module.size()), module.data(), line,
               "Build", pylGetBuildStamp());
  // The whole area, so no bytes of an earlier result stay behind the text.
  std::memcpy(data, text.c_str(), sizeof data);
}

}  // namespace

// A null status is ignored, and *slot is then left unset. Otherwise slot, when given, receives the
// address of the result inside the status record, which a later error may overwrite.
extern "C" void pylStoreError(PYLERROR* status, PYLSUBERROR** slot, uint32_t returnCode,
                              uint32_t opType, uint32_t reason, int32_t position,
                              uint32_t errorType, int32_t line, const char* /*function*/,
                              const char* /*revision*/, const char* sourceFile,
                              const char* message) {
  if (!status) return;
  PYLSUBERROR* result = chooseSlot(*status, errorType);
  // Cleared only after chooseSlot has read it, as it directs the storing and is not part of the
  // stored type.
  errorType &= ~PYLETYPE_FORCE_MAIN;
  result->CompCode = PYLCC_ERROR;
  result->ReturnCode = returnCode;
  result->OpType = opType;
  result->Reason = reason;
  result->Position = position;
  result->ErrorType = errorType;
  buildDataText(result->Data, sourceFile, line, message);
  if (slot) *slot = result;
}
