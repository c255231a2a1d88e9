#include "wub_escaped_text.h"

#include <cstdint>

#include "oslayer/utf8_sequence.h"

namespace {

bool plainAscii(uint8_t c, bool oneLine) {
  return (c >= 0x20 && c < 0x7F) || c == '\t' || (!oneLine && (c == '\n' || c == '\r'));
}

}  // namespace

std::string WUB_EscapedText(std::string_view text, bool keepUtf8, bool oneLine) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const uint8_t c = static_cast<uint8_t>(text[at]);
    if (plainAscii(c, oneLine)) {
      out += static_cast<char>(c);
      ++at;
      continue;
    }
    const size_t sequence = keepUtf8 && c >= 0x80 ? osl::utf8SequenceLength(text, at) : 0;
    if (sequence != 0) {
      out.append(text.substr(at, sequence));
      at += sequence;
      continue;
    }
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
    ++at;
  }
  return out;
}
