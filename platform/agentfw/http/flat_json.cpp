#include "http/flat_json.h"

#include <cctype>
#include <limits>
#include "oslayer/ascii_text.h"

namespace agentfw {
namespace {

constexpr size_t kMaxMembers = 32;
constexpr size_t kMaxKey = 64;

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
    std::string out;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return std::nullopt;
      const char e = text_[pos_++];
      switch (e) {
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
          const auto code = hex4();
          if (!code) return std::nullopt;
          appendUtf8(out, *code);
          break;
        }
        default:
          return std::nullopt;
      }
    }
    return std::nullopt;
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
  std::optional<unsigned> hex4() {
    if (pos_ + 4 > text_.size()) return std::nullopt;
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[pos_++];
      code <<= 4;
      if (h >= '0' && h <= '9')
        code |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f')
        code |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        code |= static_cast<unsigned>(h - 'A' + 10);
      else
        return std::nullopt;
    }
    return code;
  }

  // Surrogates are not paired here: a command text has no use for them.
  static void appendUtf8(std::string& out, unsigned code) {
    if (code >= 0xD800 && code <= 0xDFFF) code = '?';
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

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
