// Error recording and the text helpers of the directory exit.
#include "exit_state.h"

#include <algorithm>

#include "pylxtra/pyl_error_codes.h"

namespace pylldap {

namespace {
constexpr uint32_t kOpTypePyl = 1;
constexpr uint32_t kErrorTypeError = 2;
}  // namespace

ExitState* stateOf(PYLXCTL* ctl) {
  return ctl ? reinterpret_cast<ExitState*>(ctl->HandleContext) : nullptr;
}

int32_t fail(PYLXCTL* ctl, uint32_t code, const char* text, int line) {
  if (!ctl || !ctl->CoreServices || !ctl->CoreServices[PYLCS_RECORD_ERROR]) return 0;
  auto record = reinterpret_cast<PYLCS_RECORDERROR>(ctl->CoreServices[PYLCS_RECORD_ERROR]);
  record(code, kOpTypePyl, code, 1, kErrorTypeError, line, nullptr, nullptr, "pylldap",
         text ? text : "");
  return 0;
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
