// The two error formatters: a result of the status record, and an
// error-information record as the function API hands it out.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "pylxtra/pyl_error.h"
#include "result_text.h"

namespace {

// The caller's buffer and the running count of the text meant for it. The
// count may exceed the capacity; the buffer never receives more than it holds.
class CallerText {
 public:
  CallerText(char* buffer, uint32_t* size)
      : buffer_(buffer), capacity_(buffer && size ? *size : 0), size_(size) {}

  // Copies as much of text as fits, terminated.
  void copyCut(std::string_view text) {
    count_ = text.size();
    if (capacity_ == 0) return;
    const size_t n = std::min<size_t>(text.size(), capacity_ - 1);
    std::memcpy(buffer_, text.data(), n);
    buffer_[n] = '\0';
  }

  // " <label>(<text><suffix>)": counted always, written only when it fits.
  void appendPiece(std::string_view label, std::string_view text, std::string_view suffix = {}) {
    const size_t at = count_;
    count_ += 1 + label.size() + 1 + text.size() + suffix.size() + 1;
    if (count_ >= capacity_) return;
    char* out = buffer_ + at;
    for (std::string_view part : {std::string_view(" "), label, std::string_view("("), text, suffix,
                                  std::string_view(")")}) {
      if (part.empty()) continue;
      std::memcpy(out, part.data(), part.size());
      out += part.size();
    }
    *out = '\0';
  }

  // Reports the size needed when the text did not fit.
  void reportSize() const {
    if (size_ && count_ + 1 > capacity_) *size_ = static_cast<uint32_t>(count_ + 1);
  }

 private:
  char* buffer_;
  size_t capacity_;
  uint32_t* size_;
  size_t count_ = 0;
};

std::string_view counted(const char* text, uint32_t length) {
  if (!text || length == 0) return {};
  return {text, strnlen(text, length)};
}

}  // namespace

extern "C" void pylDoFormatError(const PYLSUBERROR* result, uint32_t options, char* buffer,
                                 uint32_t* size) {
  if (!result || !size) return;
  pyl::ResultText text;
  pyl::appendResultText(text, {result->CompCode, result->ReturnCode, result->OpType, result->Reason,
                               result->Position, result->ErrorType});
  if (result->CompCode == PYLCC_ERROR && (options & PYLFMT_DATA)) {
    text.append(" ");
    text.append({result->Data, strnlen(result->Data, sizeof result->Data)});
  }
  CallerText out(buffer, size);
  out.copyCut(text.view());
  out.reportSize();
}

extern "C" void pylDoFormatErrInfo(const PYLSUBERRINFO_1* info, uint32_t options, char* buffer,
                                   uint32_t* size) {
  if (!info || !size) return;
  pyl::ResultText text;
  pyl::appendResultText(text, {info->LastCompCode, info->LastReturnCode, info->LastOpType,
                               info->LastReason, info->LastPosition, info->LastErrorType});
  CallerText out(buffer, size);
  out.copyCut(text.view());
  if (info->LastCompCode == PYLCC_ERROR && (options & PYLFMT_DATA)) {
    const std::string_view data = counted(info->Data, info->DataLen);
    const std::string_view module = counted(info->LastModule, info->LastModuleLen);
    const std::string_view build = counted(info->LastBuild, info->LastBuildLen);
    const std::string_view function = counted(info->LastFunction, info->LastFunctionLen);
    if (!data.empty()) out.appendPiece("Data", data);
    if (!module.empty()) {
      char line[16];
      std::snprintf(line, sizeof line, ":%u", info->LastLineNum);
      out.appendPiece("Module", module, line);
    }
    if (!build.empty()) out.appendPiece("Build", build);
    if (!function.empty()) out.appendPiece("Function", function);
  }
  out.reportSize();
}
