/*
 * Opens a document's stream, reads its head until the prolog scan reaches a verdict, and hands
 * back a source that serves that head, rewritten or not, followed by the unread rest. The head is
 * widened to 16-bit units for scanning and rewriting, then narrowed to the same byte form. The
 * rewrite also records where text was inserted, which place uses to turn parser positions back
 * into those of the document. The bytes already read must be kept, since the original stream
 * cannot be rewound.
 */
#include "subset_entity.h"

#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "vobutil/text_conversion.h"

namespace {

// The prolog is looked for this far; a longer internal subset leaves the
// document as it is.
constexpr size_t kMaxHeadBytes = 4 << 20;
constexpr size_t kFirstRead = 4096;
constexpr char16_t kEntityName[] = u"vob.external.subset";

// Serves the rewritten head, then the rest of the original stream.
class HeadThenRest : public xercesc::BinInputStream {
 public:
  HeadThenRest(std::string head, std::unique_ptr<xercesc::BinInputStream> rest)
      : m_head(std::move(head)), m_rest(std::move(rest)) {}

  XMLFilePos curPos() const override { return m_pos; }

  // A call serves from the head or from the rest, not both, so it may return less than asked for.
  // With a head of 10 bytes and requests of 4, it gives 4, 4 and 2 before the rest begins.
  // Returning 0 tells the reader that the input has ended.
  XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override {
    XMLSize_t got = 0;
    if (m_sent < m_head.size()) {
      got = std::min<XMLSize_t>(maxToRead, m_head.size() - m_sent);
      std::memcpy(toFill, m_head.data() + m_sent, got);
      m_sent += got;
    } else if (m_rest) {
      got = m_rest->readBytes(toFill, maxToRead);
    }
    m_pos += got;
    return got;
  }

  const XMLCh* getContentType() const override {
    return m_rest ? m_rest->getContentType() : nullptr;
  }

 private:
  std::string m_head;
  size_t m_sent = 0;
  XMLFilePos m_pos = 0;
  std::unique_ptr<xercesc::BinInputStream> m_rest;
};

// Carries over the ids, the encoding and the not-found setting of the original, so that relative
// references and decoding work as they would have with it.
class RewrittenSource : public xercesc::InputSource {
 public:
  RewrittenSource(const xercesc::InputSource& original, std::string head,
                  std::unique_ptr<xercesc::BinInputStream> rest)
      : xercesc::InputSource(original.getSystemId()),
        m_head(std::move(head)),
        m_rest(std::move(rest)) {
    setPublicId(original.getPublicId());
    setEncoding(original.getEncoding());
    setIssueFatalErrorIfNotFound(original.getIssueFatalErrorIfNotFound());
  }

  // The parse asks once; the stream read so far is handed over.
  xercesc::BinInputStream* makeStream() const override {
    if (!m_rest && m_head.empty()) return nullptr;
    // The new stream belongs to the caller. The members are mutable because makeStream is const in
    // Xerces-C, yet has to give them away.
    return new HeadThenRest(std::move(m_head), std::move(m_rest));
  }

 private:
  mutable std::string m_head;
  mutable std::unique_ptr<xercesc::BinInputStream> m_rest;
};

// Only text is folded to upper case, and only its ASCII letters, so prefix must be given in upper
// case: "utf-8" matches "UTF-8".
bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool namedAnyOf(std::u16string_view name, std::initializer_list<std::u16string_view> known) {
  for (std::u16string_view prefix : known)
    if (startsWithNoCase(name, prefix)) return true;
  return false;
}

// How the prolog's bytes hold its units: one byte a unit in the encodings
// whose markup bytes are ASCII's, or UTF-16; anything else is left alone.
enum class Units { None, Bytes, Utf8, Utf16LE, Utf16BE };

// Decides from the first two bytes together with the encoding name set on the source, where null
// counts as no name. A byte order mark or a '<' with a zero byte points to UTF-16; a name that
// disagrees gives None, and the head then stays unchanged. Fewer than two bytes give None as well.
Units unitsOf(const XMLCh* encoding, std::string_view head) {
  const std::u16string_view name = encoding ? encoding : u"";
  if (head.size() < 2) return Units::None;
  const unsigned char b0 = static_cast<unsigned char>(head[0]);
  const unsigned char b1 = static_cast<unsigned char>(head[1]);
  const bool utf16Name = name.empty() || namedAnyOf(name, {u"UTF-16", u"UTF16", u"UCS-2"});
  if ((b0 == 0xFF && b1 == 0xFE) || (b0 == '<' && b1 == 0))
    return utf16Name ? Units::Utf16LE : Units::None;
  if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0 && b1 == '<'))
    return utf16Name ? Units::Utf16BE : Units::None;
  if (b0 != 0xEF && b0 != '<' && b0 != ' ' && b0 != '\t' && b0 != '\r' && b0 != '\n')
    return Units::None;
  if (name.empty() || namedAnyOf(name, {u"UTF-8", u"UTF8"})) return Units::Utf8;
  if (namedAnyOf(name, {u"US-ASCII", u"ASCII", u"ISO-8859-", u"ISO8859", u"ISO_8859", u"LATIN1",
                        u"WINDOWS-125", u"CP125"}))
    return Units::Bytes;
  return Units::None;
}

bool twoBytes(Units units) { return units == Units::Utf16LE || units == Units::Utf16BE; }

// Does not decode: in the one-byte forms a unit is a raw byte, so the UTF-8 pair C3 A9 becomes two
// units, and narrow restores the same bytes. The cast through unsigned char keeps bytes above 7F
// from turning negative. In UTF-16 an odd last byte is left out.
std::u16string widen(std::string_view bytes, Units units) {
  std::u16string out;
  if (!twoBytes(units)) {
    for (char c : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
  }
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    out +=
        static_cast<char16_t>(units == Units::Utf16LE ? first | second << 8 : first << 8 | second);
  }
  return out;
}

std::string narrow(std::u16string_view text, Units units) {
  std::string out;
  for (char16_t c : text) {
    if (!twoBytes(units)) {
      out += static_cast<char>(c);
    } else if (units == Units::Utf16LE) {
      out += static_cast<char>(c & 0xFF);
      out += static_cast<char>(c >> 8);
    } else {
      out += static_cast<char>(c >> 8);
      out += static_cast<char>(c & 0xFF);
    }
  }
  return out;
}

// Characters of text as the scanner counts them.
XMLFileLoc characters(std::u16string_view text, Units units) {
  // Skips what continues a character: UTF-8 bytes 80 to BF, and low surrogates in UTF-16. The pair
  // C3 A9 thus counts as one.
  return std::count_if(text.begin(), text.end(), [units](char16_t c) {
    if (units == Units::Utf8) return (c & 0xC0) != 0x80;
    return !twoBytes(units) || c < 0xDC00 || c > 0xDFFF;
  });
}

// Line and column of the character at the end of text.
void endPlace(std::u16string_view text, Units units, XMLFileLoc& line, XMLFileLoc& column) {
  line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) {
      ++line;
      lineStart = i + 1;
    }
  }
  column = characters(text.substr(lineStart), units) + 1;
}

std::u16string unusedName(std::u16string_view head) {
  std::u16string name = kEntityName;
  // A plain text search, so a match inside a comment also rules a name out. Candidates after the
  // first end in 1, 2 and so on.
  for (int n = 1; head.find(name) != std::u16string_view::npos; ++n)
    name = kEntityName + vobToUnicode(std::to_string(n).c_str(), VOB_NUL_TERMINATED, false);
  return name;
}

// Builds the new head: the text before the identifier, blanks in its place, the text up to the
// insertion point, the entity declaration with its reference, then the remainder. For SYSTEM
// "a.dtd" that makes 14 blanks, and the identifier moves into the declaration.
std::u16string rewrite(std::u16string_view head, const VobSubsetPlan& plan, Units units,
                       VobSubsetEntity& entity) {
  const std::u16string_view id = head.substr(plan.idBegin, plan.idEnd - plan.idBegin);
  const std::u16string name = unusedName(head.substr(0, plan.insertAt));
  std::u16string inserted = u"<!ENTITY % " + name + u" " + std::u16string(id) + u">%" + name + u";";
  // Without an internal subset the insertion point is the closing '>', so the brackets have to be
  // added too; they count in entity.length.
  if (!plan.hasInternalSubset) inserted = u"[" + inserted + u"]";
  std::u16string out(head.substr(0, plan.idBegin));
  // The identifier's place keeps one space a character.
  out.append(characters(id, units), u' ');
  out.append(head.substr(plan.idEnd, plan.insertAt - plan.idEnd));
  // Must run before the inserted text is appended, so that it gives the place of the first
  // inserted character.
  endPlace(out, units, entity.line, entity.column);
  out += inserted;
  out.append(head.substr(plan.insertAt));
  entity.active = true;
  entity.name = name;
  entity.length = characters(inserted, units);
  return out;
}

}  // namespace

void VobSubsetEntity::place(XMLFileLoc& atLine, XMLFileLoc& atColumn) const {
  if (!active || atLine != line || atColumn < column) return;
  // With column 30 and length 50, a reported column 90 becomes 40, and 45, which lies inside the
  // inserted text, becomes 30. Columns before 30 and other lines were left alone above.
  atColumn = atColumn >= column + length ? atColumn - length : column;
}

std::unique_ptr<xercesc::InputSource> vobSubsetAsEntity(const xercesc::InputSource& original,
                                                        VobSubsetEntity& entity) {
  // Clears what an earlier parse left, so the entity stays inactive unless rewrite fills it.
  entity = VobSubsetEntity();
  std::unique_ptr<xercesc::BinInputStream> stream(original.makeStream());
  if (!stream) return nullptr;
  std::string head;
  bool atEnd = false;
  VobSubsetPlan plan;
  VobPrologScan scan = VobPrologScan::NeedMore;
  Units units = Units::None;
  std::u16string text;
  // The target doubles from 4096 bytes up to the 4 MiB limit, and the scan starts again from the
  // beginning with the longer head. Once the stream has ended, the scan no longer answers
  // NeedMore, which ends the loop.
  for (size_t want = kFirstRead; scan == VobPrologScan::NeedMore; want *= 2) {
    if (head.size() >= kMaxHeadBytes) {
      scan = VobPrologScan::None;
      break;
    }
    const size_t before = head.size();
    head.resize(std::min(want, kMaxHeadBytes));
    size_t filled = before;
    // A stream may return fewer bytes than asked for before its end; only 0 means the end.
    while (filled < head.size()) {
      const XMLSize_t got =
          stream->readBytes(reinterpret_cast<XMLByte*>(head.data() + filled), head.size() - filled);
      if (got == 0) {
        atEnd = true;
        break;
      }
      filled += got;
    }
    head.resize(filled);
    units = unitsOf(original.getEncoding(), head);
    if (units == Units::None) break;
    text = widen(head, units);
    scan = vobPlanSubsetEntity(text, atEnd, plan);
  }
  if (units != Units::None && scan == VobPrologScan::Found) {
    // An odd byte of UTF-16 past the last whole unit follows as it was.
    const std::string tail = head.substr(twoBytes(units) ? text.size() * 2 : head.size());
    head = narrow(rewrite(text, plan, units, entity), units) + tail;
  }
  // Needed even when nothing was rewritten: the original stream has already given up the bytes now
  // in head.
  return std::make_unique<RewrittenSource>(original, std::move(head), std::move(stream));
}
