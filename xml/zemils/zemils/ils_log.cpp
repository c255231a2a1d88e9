#include "zemils/ils_log.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace {

// Calls emit(line, isFirst) for each line of the text.
template <class Emit>
void eachLine(std::string_view text, Emit emit) {
  std::string_view rest(text);
  bool first = true;
  do {
    const size_t end = rest.find('\n');
    emit(rest.substr(0, end), first);
    first = false;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  } while (!rest.empty());
}

// A line's length as printf's precision: lines are cut at INT_MAX bytes.
int precision(std::string_view line) {
  return static_cast<int>(std::min<size_t>(line.size(), INT_MAX));
}

}  // namespace

void zemIlsWrite(RAS1_FunctionBlock& block, std::string_view text) {
  eachLine(text, [&](std::string_view line, bool first) {
    RAS1_Printf(&block, static_cast<int>(block.line), first ? "%.*s" : "+ %.*s", precision(line),
                line.data());
  });
}

void zemIlsWriteData(RAS1_FunctionBlock& block, std::string_view text, const void* data,
                     uint32_t length) {
  if (data == nullptr) {
    eachLine(text, [&](std::string_view line, bool first) {
      RAS1_Printf(&block, static_cast<int>(block.line),
                  first ? "%.*s - ptr(NULL), size(%d)" : "+ %.*s - ptr(NULL), size(%d)",
                  precision(line), line.data(), static_cast<int>(length));
    });
    return;
  }
  zemIlsWrite(block, text);
  RAS1_Dump(&block, static_cast<int>(block.line), data, length, nullptr);
}
