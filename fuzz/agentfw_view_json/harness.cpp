// The viewer's JSON reader, its check of what an answer is and the words
// it prints of one, on arbitrary answers, as an agent of any version (or
// anything listening on its port) may send them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "view/answer_check.h"
#include "view/json_tree.h"

namespace {

// Touches every node the way the viewer's look-ups do.
size_t walk(const agentfw::view::JsonNode& node) {
  size_t seen = node.text.size();
  for (const auto& item : node.items) seen += walk(item);
  for (const auto& [name, value] : node.members) seen += name.size() + walk(value);
  if (node.textMember("text") != nullptr) ++seen;
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parsed =
      agentfw::view::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed) walk(*parsed);
  // The first line stands for the Content-Type header, the rest for the body.
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const size_t end = answer.find('\n');
  const std::string_view type = answer.substr(0, end);
  const std::string_view body = end == std::string_view::npos ? "" : answer.substr(end + 1);
  for (const auto asked : {agentfw::view::AskedFor::TableList, agentfw::view::AskedFor::Command,
                           agentfw::view::AskedFor::Text})
    (void)agentfw::view::notAsked(asked, type, body);
  // Words as printed: bounded, and no control but a line feed or a tab.
  const std::string shown = agentfw::view::shownWords(answer);
  if (shown.size() > agentfw::view::kMaxShownWords + 40) abort();
  for (const char c : shown)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == 0x7F) abort();
  return 0;
}
