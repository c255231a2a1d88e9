#include "zemils/ils_log.h"

#include <string_view>

namespace {

// Calls emit(line, isFirst) for each line of the text.
template <class Emit>
void eachLine(const std::string& text, Emit emit) {
  std::string_view rest(text);
  bool first = true;
  do {
    const size_t end = rest.find('\n');
    emit(std::string(rest.substr(0, end)), first);
    first = false;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  } while (!rest.empty());
}

}  // namespace

bool zemIlsLogOn(RAS1_FunctionBlock& block, uint32_t level) {
  return (RAS1_Level(&block) & level) == level;
}

void zemIlsLog(RAS1_FunctionBlock& block, uint32_t level, const std::string& text) {
  if (!zemIlsLogOn(block, level)) return;
  eachLine(text, [&](const std::string& line, bool first) {
    RAS1_Printf(&block, static_cast<int>(block.line), first ? "%s" : "+ %s", line.c_str());
  });
}

void zemIlsLogData(RAS1_FunctionBlock& block, uint32_t level, const std::string& text,
                   const void* data, uint32_t length) {
  if (!zemIlsLogOn(block, level)) return;
  if (data == nullptr) {
    eachLine(text, [&](const std::string& line, bool first) {
      RAS1_Printf(&block, static_cast<int>(block.line),
                  first ? "%s - ptr(NULL), size(%d)" : "+ %s - ptr(NULL), size(%d)", line.c_str(),
                  static_cast<int>(length));
    });
    return;
  }
  zemIlsLog(block, level, text);
  RAS1_Dump(&block, static_cast<int>(block.line), data, length, nullptr);
}
