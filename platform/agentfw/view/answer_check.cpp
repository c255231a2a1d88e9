#include "view/answer_check.h"

#include <algorithm>
#include <cctype>

#include "view/json_tree.h"

namespace agentfw::view {
namespace {

// The media type without its parameters, in lower case.
std::string mediaType(std::string_view contentType) {
  std::string type;
  for (const char c : contentType.substr(0, contentType.find(';'))) {
    if (c == ' ' || c == '\t') continue;
    type += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return type;
}

// The type as the refusal shows it: bounded, controls left out.
std::string shownType(std::string_view contentType) {
  constexpr size_t kMaxShown = 64;
  std::string shown;
  for (const char c : contentType.substr(0, kMaxShown))
    if (static_cast<unsigned char>(c) >= 0x20) shown += c;
  return shown;
}

}  // namespace

std::string shownWords(std::string_view words) {
  size_t cut = std::min(words.size(), kMaxShownWords);
  // Back to the start of a UTF-8 character.
  if (cut < words.size())
    while (cut > 0 && (static_cast<unsigned char>(words[cut]) & 0xC0) == 0x80) --cut;
  std::string shown;
  shown.reserve(cut + 32);
  for (const char c : words.substr(0, cut)) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) continue;
    shown += c;
  }
  if (cut < words.size()) shown += " ... (" + std::to_string(words.size() - cut) + " more bytes)";
  return shown;
}

const char* askedForWords(AskedFor asked) {
  switch (asked) {
    case AskedFor::TableList:
      return "the table list";
    case AskedFor::Command:
      return "a command's answer";
    case AskedFor::Text:
      break;
  }
  return "text";
}

std::optional<std::string> notAsked(AskedFor asked, std::string_view contentType,
                                    std::string_view body) {
  const std::string wanted = asked == AskedFor::Text ? "text/plain" : "application/json";
  const std::string type = mediaType(contentType);
  if (type.empty()) return "it names no Content-Type";
  if (type != wanted) return "its Content-Type is " + shownType(contentType);
  if (asked == AskedFor::Text) return std::nullopt;
  const std::optional<JsonNode> answer = parseJson(body);
  if (!answer) return "it is not whole JSON";
  if (answer->kind != JsonNode::Kind::Object) return "it is not a JSON object";
  if (asked == AskedFor::TableList) {
    const JsonNode* tables = answer->member("tables");
    if (!tables || tables->kind != JsonNode::Kind::Array) return "it holds no \"tables\" list";
  }
  return std::nullopt;
}

}  // namespace agentfw::view
