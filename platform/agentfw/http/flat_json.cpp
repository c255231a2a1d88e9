#include "http/flat_json.h"

#include <cctype>
#include <limits>
#include "oslayer/ascii_text.h"

namespace agentfw {
namespace {

constexpr size_t kMaxMembers = 32;
constexpr size_t kMaxKey = 64;

std::optional<unsigned> hex4(std::string_view text, size_t& at) {
  if (text.size() - at < 4) return std::nullopt;
  unsigned code = 0;
  for (int i = 0; i < 4; ++i) {
    const auto h = static_cast<unsigned char>(text[at++]);
    if (!osl::isAsciiXdigit(h)) return std::nullopt;
    code =
        code << 4 | static_cast<unsigned>(osl::isAsciiDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10);
  }
  return code;
}

void appendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The character of a \u escape whose four digits start at `at`: a high
// surrogate takes the low one that follows it; a lone one is '?'.
std::optional<unsigned> escapedCharacter(std::string_view text, size_t& at) {
  const auto code = hex4(text, at);
  if (!code) return std::nullopt;
  if (*code < 0xD800 || *code > 0xDFFF) return code;
  size_t after = at;
  if (*code > 0xDBFF || text.substr(after, 2) != "\\u") return '?';
  after += 2;
  const auto low = hex4(text, after);
  if (!low || *low < 0xDC00 || *low > 0xDFFF) return '?';
  at = after;
  return 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  void skipBlanks() {
    while (pos_ < text_.size() && osl::isAsciiSpace(static_cast<unsigned char>(text_[pos_])))
      ++pos_;
  }
  bool take(char c) {
    skipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool atEnd() {
    skipBlanks();
    return pos_ == text_.size();
  }
  char peek() {
    skipBlanks();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

  std::optional<std::string> string() {
    if (!take('"')) return std::nullopt;
    return readJsonText(text_, pos_, text_.size());
  }

  std::optional<long long> number() {
    skipBlanks();
    const size_t start = pos_;
    bool negative = false;
    if (pos_ < text_.size() && text_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    long long value = 0;
    size_t digits = 0;
    while (pos_ < text_.size() && osl::isAsciiDigit(static_cast<unsigned char>(text_[pos_]))) {
      if (++digits > 15) return std::nullopt;
      value = value * 10 + (text_[pos_++] - '0');
    }
    if (digits == 0 || pos_ == start) return std::nullopt;
    return negative ? -value : value;
  }

  bool word(std::string_view w) {
    skipBlanks();
    if (text_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<std::string> readJsonText(std::string_view json, size_t& at, size_t limit) {
  std::string out;
  while (at < json.size()) {
    const char c = json[at++];
    if (c == '"') return out;
    if (static_cast<unsigned char>(c) < 0x20 || (c == '\\' && at >= json.size()))
      return std::nullopt;
    if (c != '\\') {
      out += c;
    } else {
      switch (const char e = json[at++]) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          const auto code = escapedCharacter(json, at);
          if (!code) return std::nullopt;
          appendUtf8(out, *code);
          break;
        }
        default:
          return std::nullopt;
      }
    }
    if (out.size() > limit) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::map<std::string, FlatJsonValue>> parseFlatJson(std::string_view text) {
  Reader reader(text);
  std::map<std::string, FlatJsonValue> members;
  if (!reader.take('{')) return std::nullopt;
  if (!reader.take('}')) {
    size_t count = 0;
    do {
      auto key = reader.string();
      if (!key || key->size() > kMaxKey || ++count > kMaxMembers || !reader.take(':'))
        return std::nullopt;
      FlatJsonValue value;
      const char next = reader.peek();
      if (next == '"') {
        auto string = reader.string();
        if (!string) return std::nullopt;
        value.isText = true;
        value.text = std::move(*string);
      } else if (next == 't' || next == 'f') {
        if (reader.word("true"))
          value.number = 1;
        else if (!reader.word("false"))
          return std::nullopt;
      } else {
        auto number = reader.number();
        if (!number) return std::nullopt;
        value.number = *number;
      }
      members[std::move(*key)] = std::move(value);
    } while (reader.take(','));
    if (!reader.take('}')) return std::nullopt;
  }
  if (!reader.atEnd()) return std::nullopt;
  return members;
}

}  // namespace agentfw
