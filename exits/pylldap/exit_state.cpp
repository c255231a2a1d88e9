// Error recording and the text helpers of the directory exit.
#include "exit_state.h"

#include <algorithm>

#include "pylldc/pyl_dir_interface.h"
#include "pylxtra/pyl_error_codes.h"

namespace pylldap {

namespace {
constexpr uint32_t kOpTypePyl = PYLOPTYPE_PYL;  // the reason is a messaging code
constexpr uint32_t kErrorTypeError = 2;
constexpr uint32_t kErrorTypeReplace = 0x80;  // over the result recorded before
}  // namespace

ExitState* stateOf(PYLXCTL* ctl) {
  return ctl ? reinterpret_cast<ExitState*>(ctl->HandleContext) : nullptr;
}

namespace {
int32_t record(PYLXCTL* ctl, uint32_t code, uint32_t errorType, const char* text, int line) {
  if (!ctl || !ctl->CoreServices || !ctl->CoreServices[PYLCS_RECORD_ERROR]) return 0;
  auto record = reinterpret_cast<PYLCS_RECORDERROR>(ctl->CoreServices[PYLCS_RECORD_ERROR]);
  record(code, kOpTypePyl, code, 1, errorType, line, nullptr, nullptr, "pylldap", text ? text : "");
  return 0;
}
}  // namespace

int32_t fail(PYLXCTL* ctl, uint32_t code, const char* text, int line) {
  return record(ctl, code, kErrorTypeError, text, line);
}

int32_t failReplacing(PYLXCTL* ctl, uint32_t code, const char* text, int line) {
  return record(ctl, code, kErrorTypeError | kErrorTypeReplace, text, line);
}

bool readEntry(PYLXCTL* ctl, const std::string& name, pylEntryType type, pylDirEntry& entry) {
  pylDirInterface& dir = *stateOf(ctl)->dir;
  return !name.empty() && dir.exists(ctl, name.c_str(), type) &&
         dir.get(ctl, name.c_str(), type, &entry);
}

uint32_t transportNumber(const std::string& name) {
  static constexpr struct {
    const char* name;
    uint32_t number;
  } kTransports[] = {{"MQSeries", 1}, {"MSMQ", 2}, {"BMQ", 3}, {"TIB", 16}};
  for (const auto& known : kTransports)
    if (name == known.name) return known.number;
  return 0;
}

void setOwnSubnet(ExitState& state, const char* subnetAndTransport) {
  const std::string text = subnetAndTransport ? subnetAndTransport : "";
  const size_t at = text.find('@');
  state.subnet = text.substr(0, at);
  state.transport = at == std::string::npos ? 0 : transportNumber(text.substr(at + 1));
}

void copyText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  if (text) std::memcpy(field, text, std::min(std::strlen(text), size - 1));
}

std::string nameOf(const char* text, size_t limit) {
  if (!text) return {};
  std::string name(text, strnlen(text, limit));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace pylldap
