#include "flat_xml_scan.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr size_t kMaxName = 128;
constexpr size_t kMaxAttributes = 8;
constexpr size_t kMaxReferenceDigits = 8;
// Text outside the fields is handed on in pieces of this many units, and
// attribute values are at most this long, so what a thread keeps stays small.
constexpr size_t kPiece = 4096;

// The scan stops at the first thing outside the plain subset.
struct Unsure {};

bool nameStart(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_';
}
bool nameByte(unsigned char byte) {
  return nameStart(byte) || (byte >= '0' && byte <= '9') || byte == '.' || byte == '-';
}
// Bytes of text that stand for themselves: printable ASCII and line feeds,
// but markup, references and the ']' that may start "]]>".
constexpr auto kPlainByte = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x7F; ++byte) plain[byte] = true;
  plain['\n'] = true;
  plain['<'] = plain['&'] = plain[']'] = false;
  return plain;
}();

bool space(unsigned char byte) { return byte == ' ' || byte == '\t' || byte == '\n'; }

// Characters the subset takes: XML characters but the controls (carriage
// return and the C1 range included), surrogates and non-characters.
bool plainChar(uint32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n';
  if (c >= 0x7F && c <= 0x9F) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if (c == 0xFFFE || c == 0xFFFF) return false;
  return c <= 0x10FFFF;
}

void append(std::u16string& out, uint32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

class Attributes final : public ZemFlatXmlAttributes {
 public:
  size_t keptBytes() const {
    size_t kept = values_.capacity();
    for (const std::u16string& name : names_) kept += name.capacity();
    return kept * sizeof(char16_t);
  }
  size_t count() const override { return count_; }
  std::u16string_view name(size_t i) const override { return names_[i]; }
  std::u16string_view value(size_t i) const override {
    return std::u16string_view(values_).substr(from_[i], to_[i] - from_[i]);
  }
  void clear() {
    count_ = 0;
    values_.clear();
  }
  // A new attribute of the name; the caller then appends its value.
  std::u16string& add(std::u16string_view name) {
    for (size_t i = 0; i < count_; ++i)
      if (names_[i] == name) throw Unsure{};  // the parser's error to report
    if (count_ == kMaxAttributes) throw Unsure{};
    names_[count_].assign(name);
    from_[count_] = values_.size();
    return values_;
  }
  void added() { to_[count_++] = values_.size(); }

 private:
  size_t count_ = 0;
  std::u16string names_[kMaxAttributes];
  size_t from_[kMaxAttributes] = {};
  size_t to_[kMaxAttributes] = {};
  std::u16string values_;
};

// Buffers a thread keeps across scans.
struct Scratch {
  std::u16string text;
  std::u16string element;
  std::u16string attribute;
  Attributes attributes;
};
thread_local Scratch threadScratch;

class Scanner {
 public:
  Scanner(const char* bytes, size_t length, ZemFlatXmlEvents& events, Scratch& scratch)
      : at_(reinterpret_cast<const unsigned char*>(bytes)),
        end_(at_ + length),
        events_(events),
        scratch_(scratch) {}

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
  // Where a piece of at most kPiece bytes from here ends.
  const unsigned char* pieceEnd() const {
    return static_cast<size_t>(end_ - at_) > kPiece ? at_ + kPiece : end_;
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
    const unsigned char* from = at_;
    while (at_ < end_ && space(*at_)) ++at_;
    return at_ != from;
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
    return std::string_view(reinterpret_cast<const char*>(from), at_++ - from);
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
  // names) into `out`.
  std::u16string_view name(std::u16string& out, bool colons) {
    if (!nameStart(peek())) throw Unsure{};
    const unsigned char* from = at_;
    while (at_ < end_ && (nameByte(*at_) || (colons && *at_ == ':'))) ++at_;
    if (static_cast<size_t>(at_ - from) > kMaxName) throw Unsure{};
    out.clear();
    widen(out, from, at_);
    return out;
  }

  // After '<': the element, its content and its end tag.
  void element() {
    const unsigned char* nameFrom = at_;
    name(scratch_.element, false);
    const size_t nameLength = scratch_.element.size();
    Attributes& attributes = scratch_.attributes;
    attributes.clear();
    for (;;) {
      const bool spaced = skipSpaces();
      if (peek() == '>' || peek() == '/') break;
      if (!spaced) throw Unsure{};
      std::u16string& value = attributes.add(name(scratch_.attribute, true));
      equals();
      attributeValue(value);
      attributes.added();
    }
    if (events_.depth() >= ZemFlatXmlEvents::kMaxDepth) throw Unsure{};
    events_.startElement(scratch_.element, attributes);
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
    if (static_cast<size_t>(end_ - at_) < nameLength ||
        std::string_view(reinterpret_cast<const char*>(at_), nameLength) !=
            std::string_view(reinterpret_cast<const char*>(nameFrom), nameLength))
      throw Unsure{};
    at_ += nameLength;
    skipSpaces();
    expect(">");
    events_.endElement();
  }

  // Text and child elements up to the element's end tag.
  void content() {
    for (;;) {
      // A field's text goes straight to the texts; any other is looked at
      // by the events in pieces of a bounded size.
      std::u16string* field = events_.fieldUnits();
      if (field != nullptr) {
        while (at_ < end_ && *at_ != '<') {
          plainRun(*field, end_);
          if (at_ < end_ && *at_ != '<') character(*field, false);
        }
      } else {
        std::u16string& text = scratch_.text;
        text.clear();
        while (at_ < end_ && *at_ != '<') {
          plainRun(text, pieceEnd());
          if (at_ < end_ && *at_ != '<') character(text, false);
          if (!text.empty() && (text.size() >= kPiece || at_ == end_ || *at_ == '<')) {
            events_.characters(text);
            if (events_.refused()) return;
            text.clear();
          }
        }
      }
      if (at_ == end_) throw Unsure{};
      if (startsWith("</")) return;
      ++at_;
      if (!nameStart(peek())) throw Unsure{};  // comments, CDATA, instructions
      element();
      if (events_.refused()) return;
    }
  }

  void attributeValue(std::u16string& value) {
    const unsigned char quote = peek();
    if (quote != '"' && quote != '\'') throw Unsure{};
    ++at_;
    while (at_ < end_ && *at_ != quote) {
      const unsigned char* from = at_;
      const unsigned char* limit = pieceEnd();
      while (at_ < limit && kPlainByte[*at_] && *at_ != quote && *at_ != '\n') ++at_;
      widen(value, from, at_);
      if (value.size() > kPiece) throw Unsure{};
      if (at_ == end_ || *at_ == quote) break;
      if (*at_ == '<' || *at_ == '&') throw Unsure{};
      character(value, true);
    }
    if (at_ == end_) throw Unsure{};
    ++at_;
  }

  // The bytes up to the next that needs a look of its own (markup, a
  // reference, ']', anything but printable ASCII and line feeds), widened
  // into `out` at once.
  void plainRun(std::u16string& out, const unsigned char* limit) {
    const unsigned char* from = at_;
    while (at_ < limit && kPlainByte[*at_]) ++at_;
    widen(out, from, at_);
  }

  // Appends ASCII bytes as units.
  static void widen(std::u16string& out, const unsigned char* from, const unsigned char* to) {
    if (from == to) return;
    const size_t used = out.size();
    out.resize(used + static_cast<size_t>(to - from));
    char16_t* unit = out.data() + used;
    for (const unsigned char* byte = from; byte != to; ++byte) *unit++ = *byte;
  }

  // One character of text into `out` (a tab or line feed of an attribute
  // value becomes a space, as the parser normalises it).
  void character(std::u16string& out, bool attribute) {
    const unsigned char byte = *at_;
    if (byte < 0x80) {
      if (byte == '&') return reference(out);
      if (!plainChar(byte)) throw Unsure{};
      if (byte == ']' && startsWith("]]>")) throw Unsure{};
      ++at_;
      out.push_back(attribute && space(byte) ? u' ' : byte);
      return;
    }
    append(out, multiByte());
  }

  // A character of two to four bytes in its shortest form.
  uint32_t multiByte() {
    const unsigned char lead = *at_;
    size_t more;
    uint32_t c;
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      c = lead & 0x07;
    } else {
      throw Unsure{};
    }
    if (static_cast<size_t>(end_ - at_) <= more) throw Unsure{};
    for (size_t i = 1; i <= more; ++i) {
      if ((at_[i] & 0xC0) != 0x80) throw Unsure{};
      c = c << 6 | (at_[i] & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[more] || !plainChar(c)) throw Unsure{};
    at_ += more + 1;
    return c;
  }

  // After '&': a predefined entity or a character reference.
  void reference(std::u16string& out) {
    ++at_;
    static constexpr struct {
      std::string_view name;
      char16_t unit;
    } kEntities[] = {
        {"lt;", u'<'}, {"gt;", u'>'}, {"amp;", u'&'}, {"apos;", u'\''}, {"quot;", u'"'}};
    for (const auto& entity : kEntities)
      if (startsWith(entity.name)) {
        at_ += entity.name.size();
        out.push_back(entity.unit);
        return;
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
    append(out, c);
  }

  const unsigned char* at_;
  const unsigned char* end_;
  ZemFlatXmlEvents& events_;
  Scratch& scratch_;
};

}  // namespace

size_t zemFlatXmlScanKeptBytes() {
  const Scratch& scratch = threadScratch;
  return (scratch.text.capacity() + scratch.element.capacity() + scratch.attribute.capacity()) *
             sizeof(char16_t) +
         scratch.attributes.keptBytes();
}

ZemFlatScan zemScanFlatXml(const char* bytes, size_t length, const char* hint,
                           ZemFlatXmlEvents& events) {
  try {
    Scanner(bytes, length, events, threadScratch).document(hint != nullptr && *hint != '\0');
  } catch (const Unsure&) {
    if (!events.refused()) return ZemFlatScan::UNSURE;
  }
  return ZemFlatScan::READ;
}
