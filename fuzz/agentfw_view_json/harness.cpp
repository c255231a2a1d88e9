// The viewer's JSON reader on arbitrary answers, as an agent of any
// version (or anything listening on its port) may send them.
#include <cstddef>
#include <cstdint>
#include <string_view>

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
  return 0;
}
