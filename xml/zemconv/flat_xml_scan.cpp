#include "flat_xml_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vobutil/utf8_character.h"

namespace {

constexpr size_t kMaxName = 128;
constexpr size_t kMaxAttributes = 8;
constexpr size_t kMaxReferenceDigits = 8;
// The attribute values of a tag are at most this many bytes, so what a
// thread keeps stays small.
constexpr size_t kPiece = 4096;

// The scan stops at the first thing outside the plain subset.
struct Unsure {};

// Name bytes: where a name may start, where it may go on, and the colon
// an attribute's name may hold.
constexpr uint8_t kStart = 1;
constexpr uint8_t kGoOn = 2;
constexpr uint8_t kColon = 4;
constexpr auto kNameByte = [] {
  std::array<uint8_t, 256> name{};
  for (int byte = 'A'; byte <= 'Z'; ++byte) name[byte] = kStart | kGoOn;
  for (int byte = 'a'; byte <= 'z'; ++byte) name[byte] = kStart | kGoOn;
  name['_'] = kStart | kGoOn;
  for (int byte = '0'; byte <= '9'; ++byte) name[byte] = kGoOn;
  name['.'] = name['-'] = kGoOn;
  name[':'] = kColon;
  return name;
}();
bool nameStart(unsigned char byte) { return (kNameByte[byte] & kStart) != 0; }
bool nameByte(unsigned char byte) { return (kNameByte[byte] & kGoOn) != 0; }

// Bytes of text that stand for themselves: printable ASCII and line feeds,
// but markup, references and the ']' that may start "]]>".
constexpr auto kPlainByte = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x7F; ++byte) plain[byte] = true;
  plain['\n'] = true;
  plain['<'] = plain['&'] = plain[']'] = false;
  return plain;
}();
// The same in an attribute value in quotes (quotes stop it, line feeds
// become spaces).
constexpr auto kPlainValueByte = [] {
  std::array<bool, 256> plain = kPlainByte;
  plain['\n'] = plain['"'] = plain['\''] = false;
  return plain;
}();

constexpr auto kSpaceByte = [] {
  std::array<bool, 256> space{};
  space[' '] = space['\t'] = space['\n'] = true;
  return space;
}();
bool space(unsigned char byte) { return kSpaceByte[byte]; }

// Where the run of bytes from `at` that `plain` takes ends (kPlainByte's,
// or in a value kPlainValueByte's): sixteen bytes at a time while as many
// are left.
template <bool kValue>
const unsigned char* plainEnd(const unsigned char* at, const unsigned char* end) {
  const std::array<bool, 256>& plain = kValue ? kPlainValueByte : kPlainByte;
#if defined(__SSE2__)
  const auto is = [](__m128i chunk, char byte) {
    return _mm_cmpeq_epi8(chunk, _mm_set1_epi8(byte));
  };
  while (end - at >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Signed, bytes above 0x7F are below 0x20 too.
    __m128i other = _mm_or_si128(_mm_cmplt_epi8(chunk, _mm_set1_epi8(0x20)), is(chunk, 0x7F));
    other = _mm_or_si128(other, _mm_or_si128(is(chunk, '<'), is(chunk, '&')));
    other = _mm_or_si128(other, is(chunk, ']'));
    if (kValue)
      other = _mm_or_si128(other, _mm_or_si128(is(chunk, '"'), is(chunk, '\'')));
    else
      other = _mm_andnot_si128(is(chunk, '\n'), other);
    const int mask = _mm_movemask_epi8(other);
    if (mask != 0) return at + __builtin_ctz(static_cast<unsigned>(mask));
    at += 16;
  }
#endif
  while (at < end && plain[*at]) ++at;
  return at;
}

// Characters the subset takes: XML characters but the controls (carriage
// return and the C1 range included), surrogates and non-characters.
bool plainChar(uint32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n';
  if (c >= 0x7F && c <= 0x9F) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if (c == 0xFFFE || c == 0xFFFF) return false;
  return c <= 0x10FFFF;
}

// The attributes of a start tag: names as they stand in the document,
// values with their references written out.
class Attributes final : public ZemFlatXmlByteAttributes {
 public:
  size_t keptBytes() const { return values_.capacity(); }
  size_t count() const override { return count_; }
  std::string_view name(size_t i) const override { return names_[i]; }
  std::string_view value(size_t i) const override {
    return std::string_view(values_).substr(from_[i], to_[i] - from_[i]);
  }
  void clear() {
    count_ = 0;
    values_.clear();
  }
  // A new attribute of the name; the caller then appends its value.
  std::string& add(std::string_view name) {
    for (size_t i = 0; i < count_; ++i)
      if (names_[i] == name) throw Unsure{};  // the parser's error to report
    if (count_ == kMaxAttributes) throw Unsure{};
    names_[count_] = name;
    from_[count_] = values_.size();
    return values_;
  }
  void added() { to_[count_++] = values_.size(); }

 private:
  size_t count_ = 0;
  std::string_view names_[kMaxAttributes];
  size_t from_[kMaxAttributes] = {};
  size_t to_[kMaxAttributes] = {};
  std::string values_;
};

// What a thread keeps across scans.
thread_local Attributes threadAttributes;

class Scanner {
 public:
  Scanner(const char* bytes, size_t length, ZemFlatXmlByteEvents& events, Attributes& attributes)
      : at_(reinterpret_cast<const unsigned char*>(bytes)),
        end_(at_ + length),
        events_(events),
        attributes_(attributes) {}

  // The declaration, white space, the root element, white space.
  void document(bool hinted) {
    if (startsWith("<?xml")) {
      at_ += 5;
      declaration(hinted);
    } else if (hinted) {
      throw Unsure{};  // the hint names the encoding
    }
    skipSpaces();
    if (peek() != '<') throw Unsure{};
    ++at_;
    element();
    skipSpaces();
    if (at_ != end_) throw Unsure{};
  }

 private:
  unsigned char peek() const { return at_ < end_ ? *at_ : 0; }
  std::string_view bytesFrom(const unsigned char* from) const {
    return std::string_view(reinterpret_cast<const char*>(from), static_cast<size_t>(at_ - from));
  }
  bool startsWith(std::string_view text) const {
    return static_cast<size_t>(end_ - at_) >= text.size() &&
           std::string_view(reinterpret_cast<const char*>(at_), text.size()) == text;
  }
  void expect(std::string_view text) {
    if (!startsWith(text)) throw Unsure{};
    at_ += text.size();
  }
  bool skipSpaces() {
    const unsigned char* const from = at_;
    const unsigned char* at = from;
    while (at < end_ && space(*at)) ++at;
    at_ = at;
    return at != from;
  }
  void equals() {
    skipSpaces();
    expect("=");
    skipSpaces();
  }
  // A quoted value of the declaration: its text.
  std::string_view quoted() {
    const unsigned char quote = peek();
    if (quote != '"' && quote != '\'') throw Unsure{};
    const unsigned char* from = ++at_;
    while (at_ < end_ && *at_ != quote) {
      if (!nameByte(*at_)) throw Unsure{};
      ++at_;
    }
    if (at_ == end_) throw Unsure{};
    const std::string_view text = bytesFrom(from);
    ++at_;
    return text;
  }

  // version="1.0", then encoding (UTF-8 alone) and standalone if given.
  void declaration(bool hinted) {
    if (!skipSpaces()) throw Unsure{};  // "<?xml-..." is another instruction
    expect("version");
    equals();
    if (quoted() != "1.0") throw Unsure{};
    bool spaced = skipSpaces();
    bool encoded = false;
    if (spaced && startsWith("encoding")) {
      at_ += 8;
      equals();
      const std::string_view name = quoted();
      if (name.size() != 5 || (name[0] | 0x20) != 'u' || (name[1] | 0x20) != 't' ||
          (name[2] | 0x20) != 'f' || name[3] != '-' || name[4] != '8')
        throw Unsure{};
      encoded = true;
      spaced = skipSpaces();
    }
    if (!encoded && hinted) throw Unsure{};  // the hint names the encoding
    if (spaced && startsWith("standalone")) {
      at_ += 10;
      equals();
      const std::string_view value = quoted();
      if (value != "yes" && value != "no") throw Unsure{};
      skipSpaces();
    }
    expect("?>");
  }

  // A name of ASCII letters, digits and '_', '.', '-' (':' in attribute
  // names), as it stands.
  std::string_view name(bool colons) {
    if (!nameStart(peek())) throw Unsure{};
    const unsigned char* const from = at_;
    const uint8_t goOn = colons ? kGoOn | kColon : kGoOn;
    const unsigned char* at = from + 1;
    // Four at a time while all four go on alike, then one by one.
    while (end_ - at >= 4 &&
           (kNameByte[at[0]] & kNameByte[at[1]] & kNameByte[at[2]] & kNameByte[at[3]] & goOn) != 0)
      at += 4;
    while (at < end_ && (kNameByte[*at] & goOn) != 0) ++at;
    at_ = at;
    if (static_cast<size_t>(at - from) > kMaxName) throw Unsure{};
    return bytesFrom(from);
  }

  // After '<': the element, its content and its end tag.
  void element() {
    const std::string_view elementName = name(false);
    attributes_.clear();
    for (;;) {
      const bool spaced = skipSpaces();
      if (peek() == '>' || peek() == '/') break;
      if (!spaced) throw Unsure{};
      std::string& value = attributes_.add(name(true));
      equals();
      attributeValue(value);
      attributes_.added();
    }
    if (events_.depth() >= ZemFlatXmlByteEvents::kMaxDepth) throw Unsure{};
    events_.startElement(elementName, attributes_);
    if (events_.refused()) return;
    if (peek() == '/') {
      expect("/>");
      events_.endElement();
      return;
    }
    ++at_;
    content();
    if (events_.refused()) return;
    // "</" is met; the same name must close it.
    at_ += 2;
    expect(elementName);
    skipSpaces();
    if (peek() != '>') throw Unsure{};
    ++at_;
    events_.endElement();
  }

  // Text and child elements up to the element's end tag.
  void content() {
    for (;;) {
      // A field's text goes straight to the texts; any other is only
      // checked.
      std::string* field = events_.fieldUnits();
      if (field != nullptr) {
        while (at_ < end_ && *at_ != '<') {
          plainRun(*field);
          if (at_ < end_ && *at_ != '<') character(field, false);
        }
      } else {
        skipText();
        if (events_.refused()) return;
      }
      // At '<', or at the end.
      if (end_ - at_ < 2) throw Unsure{};
      if (at_[1] == '/') return;
      ++at_;
      if (!nameStart(peek())) throw Unsure{};  // comments, CDATA, instructions
      element();
      if (events_.refused()) return;
    }
  }

  // Text outside the fields up to the next markup: the events hear only
  // whether it was all white space.
  void skipText() {
    bool white = true;
    for (;;) {
      skipSpaces();
      if (at_ == end_ || *at_ == '<') break;
      const unsigned char* run = plainEnd<false>(at_, end_);
      if (run != at_) {
        white = false;
        at_ = run;
      } else {
        white = zemFlatXmlWhite(character(nullptr, false)) && white;
      }
    }
    if (!white) events_.otherText();
  }

  void attributeValue(std::string& value) {
    const unsigned char quote = peek();
    if (quote != '"' && quote != '\'') throw Unsure{};
    ++at_;
    while (at_ < end_ && *at_ != quote) {
      const unsigned char* from = at_;
      const unsigned char* limit = static_cast<size_t>(end_ - at_) > kPiece ? at_ + kPiece : end_;
      at_ = plainEnd<true>(at_, limit);
      value.append(bytesFrom(from));
      if (value.size() > kPiece) throw Unsure{};
      if (at_ == end_ || *at_ == quote) break;
      if (*at_ == '<' || *at_ == '&') throw Unsure{};
      character(&value, true);
    }
    if (at_ == end_) throw Unsure{};
    ++at_;
  }

  // The bytes up to the next that needs a look of its own (markup, a
  // reference, ']', anything but printable ASCII and line feeds), appended
  // to `out` as they stand.
  void plainRun(std::string& out) {
    const unsigned char* from = at_;
    at_ = plainEnd<false>(at_, end_);
    out.append(bytesFrom(from));
  }

  // One character of text, appended to `out` unless it is null (a tab or
  // line feed of an attribute value becomes a space, as the parser
  // normalises it); the character.
  uint32_t character(std::string* out, bool attribute) {
    const unsigned char byte = *at_;
    if (byte < 0x80) {
      if (byte == '&') return reference(out);
      if (!plainChar(byte)) throw Unsure{};
      if (byte == ']' && startsWith("]]>")) throw Unsure{};
      ++at_;
      const char c = attribute && space(byte) ? ' ' : static_cast<char>(byte);
      if (out != nullptr) out->push_back(c);
      return static_cast<unsigned char>(c);
    }
    const unsigned char* from = at_;
    const uint32_t c = multiByte();
    if (out != nullptr) out->append(bytesFrom(from));
    return c;
  }

  // A character of two to four bytes in its shortest form.
  uint32_t multiByte() {
    const std::optional<uint32_t> c = vobNextUtf8(at_, end_);
    if (!c || !plainChar(*c)) throw Unsure{};
    return *c;
  }

  // After '&': a predefined entity or a character reference, appended to
  // `out` unless it is null; the character.
  uint32_t reference(std::string* out) {
    ++at_;
    static constexpr struct {
      std::string_view name;
      char c;
    } kEntities[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}};
    for (const auto& entity : kEntities)
      if (startsWith(entity.name)) {
        at_ += entity.name.size();
        if (out != nullptr) out->push_back(entity.c);
        return static_cast<unsigned char>(entity.c);
      }
    expect("#");
    const bool hex = peek() == 'x';
    if (hex) ++at_;
    uint32_t c = 0;
    size_t digits = 0;
    for (; at_ < end_ && *at_ != ';'; ++at_, ++digits) {
      const unsigned char byte = *at_;
      uint32_t digit;
      if (byte >= '0' && byte <= '9')
        digit = byte - '0';
      else if (hex && (byte | 0x20) >= 'a' && (byte | 0x20) <= 'f')
        digit = (byte | 0x20) - 'a' + 10;
      else
        throw Unsure{};
      if (digits == kMaxReferenceDigits) throw Unsure{};
      c = c * (hex ? 16 : 10) + digit;
    }
    if (digits == 0 || at_ == end_ || !plainChar(c)) throw Unsure{};
    ++at_;
    if (out != nullptr) vobAppendUtf8(*out, c);
    return c;
  }

  const unsigned char* at_;
  const unsigned char* end_;
  ZemFlatXmlByteEvents& events_;
  Attributes& attributes_;
};

}  // namespace

size_t zemFlatXmlScanKeptBytes() { return threadAttributes.keptBytes(); }

ZemFlatScan zemScanFlatXml(const char* bytes, size_t length, const char* hint,
                           ZemFlatXmlByteEvents& events) {
  try {
    Scanner(bytes, length, events, threadAttributes).document(hint != nullptr && *hint != '\0');
  } catch (const Unsure&) {
    if (!events.refused()) return ZemFlatScan::UNSURE;
  }
  return ZemFlatScan::READ;
}
