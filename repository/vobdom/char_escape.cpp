#include "char_escape.h"

#include "hex_text.h"
#include "vobdom/dom_writer.h"
#include "vobdom/uni_texts.h"

namespace {

// A reader turns a raw CR (and CR LF) of text into LF, so a CR always goes
// as a reference.
constexpr XMLCh kTextSymbols[] = u"&<>\r";
constexpr VobDomReplaceTable kText = {
    kTextSymbols,
    {VobUni::s_refAmp, VobUni::s_refLt, VobUni::s_refGt, VobUni::s_ref13},
    {5, 4, 4, 5}};
constexpr VobDomReplaceTable kLineText = {
    VobUni::s_lineTextSymbols,
    {VobUni::s_refAmp, VobUni::s_refLt, VobUni::s_refGt, VobUni::s_ref13, VobUni::s_ref10},
    {5, 4, 4, 5, 5}};
constexpr VobDomReplaceTable kCanonicalText = {
    VobUni::s_canonicalTextSymbols,
    {VobUni::s_refAmp, VobUni::s_refLt, VobUni::s_refGt, VobUni::s_refQuot, VobUni::s_ref13,
     VobUni::s_ref10, VobUni::s_ref9},
    {5, 4, 4, 6, 5, 5, 4}};
// A reader normalises a raw tab, line feed or carriage return of an
// attribute value to a blank, so in every form they go as references.
constexpr VobDomReplaceTable kAttr = {
    VobUni::s_canonicalAttrSymbols,
    {VobUni::s_refAmp, VobUni::s_refLt, VobUni::s_refGt, VobUni::s_refQuot, VobUni::s_ref13,
     VobUni::s_ref10, VobUni::s_ref9},
    {5, 4, 4, 6, 5, 5, 4}};

bool isHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Appends the character starting at text[i] as one reference and returns
// the number of units it took. A lone surrogate cannot be referenced and
// becomes U+FFFD.
size_t appendReference(std::u16string& out, std::u16string_view text, size_t i) {
  const char16_t unit = text[i];
  if (isHigh(unit) && i + 1 < text.size() && isLow(text[i + 1])) {
    appendCharRef(out, 0x10000 + ((unit - 0xD800u) << 10) + (text[i + 1] - 0xDC00u));
    return 2;
  }
  appendCharRef(out, isHigh(unit) || isLow(unit) ? 0xFFFDu : unit);
  return 1;
}

// A set of characters below U+0080.
class AsciiSet {
 public:
  explicit AsciiSet(std::u16string_view members) {
    for (char16_t unit : members)
      if (unit < 0x80) bits_[unit >> 6] |= uint64_t{1} << (unit & 63);
  }
  bool has(char16_t unit) const { return (bits_[unit >> 6] >> (unit & 63)) & 1; }

 private:
  uint64_t bits_[2] = {0, 0};
};

// Moves every run of characters the policy names out of the section.
void appendReferencedCData(std::u16string& out, std::u16string_view text, VobRefPolicy& refs) {
  size_t i = 0;
  while (i < text.size()) {
    if (!refs.needsReference(text, i)) {
      out += text[i++];
      continue;
    }
    out += VobUni::s_endCData;
    while (i < text.size() && refs.needsReference(text, i)) i += appendReference(out, text, i);
    out += VobUni::s_startCData;
  }
}

}  // namespace

VobRefPolicy::VobRefPolicy(bool ascii, const VobNls& target) : m_ascii(ascii), m_held(target) {}

bool VobRefPolicy::needsReference(std::u16string_view text, size_t i) {
  return m_ascii ? text[i] > 0x7F : !m_held.holds(text, i);
}

const VobDomReplaceTable& vobReplaceTable(bool attribute, uint32_t options) {
  if (attribute) return kAttr;
  if (options & VOB_WRITE_CANONICAL) return kCanonicalText;
  return options & VOB_WRITE_ASCII ? kLineText : kText;
}

void appendEscaped(std::u16string& out, std::u16string_view text, const VobDomReplaceTable& table,
                   VobRefPolicy& refs) {
  const std::u16string_view symbols(table.symbols);
  // Most text is ASCII without a symbol: such a character is passed on
  // after one look at a bit set of the table's ASCII symbols.
  const AsciiSet special(symbols);
  const bool asciiPasses = refs.passesAscii();
  const char16_t* const units = text.data();
  const size_t size = text.size();
  size_t run = 0;
  size_t i = 0;
  while (i < size) {
    if (asciiPasses) {
      while (i < size && units[i] < 0x80 && !special.has(units[i])) ++i;
      if (i == size) break;
    }
    const size_t place = symbols.find(text[i]);
    if (place == std::u16string_view::npos && !refs.needsReference(text, i)) {
      ++i;
      continue;
    }
    out.append(text.substr(run, i - run));
    if (place != std::u16string_view::npos) {
      out.append(table.refs[place], table.lens[place]);
      ++i;
    } else {
      i += appendReference(out, text, i);
    }
    run = i;
  }
  out.append(text.substr(run));
}

std::u16string cdataContent(std::u16string_view text, VobRefPolicy& refs) {
  static constexpr std::u16string_view kStart = u"<![CDATA[";
  static constexpr std::u16string_view kEnd = u"]]>";
  std::u16string rewritten;
  size_t from = 0;
  for (;;) {
    const size_t start = text.find(kStart, from);
    const size_t end = text.find(kEnd, from);
    if (start == std::u16string_view::npos && end == std::u16string_view::npos) break;
    if (start < end) {
      rewritten.append(text.substr(from, start - from)).append(u"]]>&lt;![CDATA[<![CDATA[");
      from = start + kStart.size();
    } else {
      rewritten.append(text.substr(from, end - from)).append(u"]]>]]&gt;<![CDATA[");
      from = end + kEnd.size();
    }
  }
  rewritten.append(text.substr(from));
  std::u16string out;
  appendReferencedCData(out, rewritten, refs);
  return out;
}

std::u16string commentContent(std::u16string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'-' && i + 1 < text.size() && text[i + 1] == u'-') {
      out += u"- ";
      ++i;
    } else {
      out += text[i];
    }
  }
  // "-->" right after a "-" would not close the comment.
  if (!out.empty() && out.back() == u'-') out += u' ';
  return out;
}
