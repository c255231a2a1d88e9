#include "subset_entity.h"

#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <cstring>
#include <utility>

#include "vobutil/text_conversion.h"

namespace {

// The prolog is looked for this far; a longer internal subset leaves the
// document as it is.
constexpr size_t kMaxHeadBytes = 4 << 20;
constexpr size_t kFirstRead = 4096;
constexpr char kEntityName[] = "vob.external.subset";

// Serves the rewritten head, then the rest of the original stream.
class HeadThenRest : public xercesc::BinInputStream {
 public:
  HeadThenRest(std::string head, std::unique_ptr<xercesc::BinInputStream> rest)
      : m_head(std::move(head)), m_rest(std::move(rest)) {}

  XMLFilePos curPos() const override { return m_pos; }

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
    return new HeadThenRest(std::move(m_head), std::move(m_rest));
  }

 private:
  mutable std::string m_head;
  mutable std::unique_ptr<xercesc::BinInputStream> m_rest;
};

bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Encodings whose markup bytes are ASCII's; the first byte must agree.
bool asciiCompatible(const XMLCh* encoding, std::string_view head) {
  if (head.empty()) return false;
  const unsigned char first = static_cast<unsigned char>(head[0]);
  if (first != 0xEF && first != '<' && first != ' ' && first != '\t' && first != '\r' &&
      first != '\n')
    return false;
  if (head.size() > 1 && head[1] == '\0') return false;
  const std::u16string_view name = encoding ? encoding : u"";
  if (name.empty()) return true;
  for (std::u16string_view known : {u"UTF-8", u"UTF8", u"US-ASCII", u"ASCII", u"ISO-8859-",
                                    u"ISO8859", u"ISO_8859", u"LATIN1", u"WINDOWS-125", u"CP125"})
    if (startsWithNoCase(name, known)) return true;
  return false;
}

bool isUtf8(const XMLCh* encoding) {
  const std::u16string_view name = encoding ? encoding : u"";
  return name.empty() || startsWithNoCase(name, u"UTF-8") || startsWithNoCase(name, u"UTF8");
}

// Characters of text as the scanner counts them.
XMLFileLoc characters(std::string_view text, bool utf8) {
  if (!utf8) return text.size();
  return std::count_if(text.begin(), text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// Line and column of the character at the end of text.
void endPlace(std::string_view text, bool utf8, XMLFileLoc& line, XMLFileLoc& column) {
  line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++line;
      lineStart = i + 1;
    }
  }
  column = characters(text.substr(lineStart), utf8) + 1;
}

// The external identifier's place, kept as one space per character.
std::string blanked(std::string_view id, bool utf8) {
  return std::string(characters(id, utf8), ' ');
}

std::string unusedName(std::string_view head) {
  std::string name = kEntityName;
  for (int n = 1; head.find(name) != std::string_view::npos; ++n)
    name = kEntityName + std::to_string(n);
  return name;
}

std::string rewrite(std::string_view head, const VobSubsetPlan& plan, bool utf8,
                    VobSubsetEntity& entity) {
  const std::string_view id = head.substr(plan.idBegin, plan.idEnd - plan.idBegin);
  const std::string name = unusedName(head.substr(0, plan.insertAt));
  std::string inserted = "<!ENTITY % " + name + " " + std::string(id) + ">%" + name + ";";
  if (!plan.hasInternalSubset) inserted = "[" + inserted + "]";
  std::string out(head.substr(0, plan.idBegin));
  out += blanked(id, utf8);
  out.append(head.substr(plan.idEnd, plan.insertAt - plan.idEnd));
  endPlace(out, utf8, entity.line, entity.column);
  out += inserted;
  out.append(head.substr(plan.insertAt));
  entity.active = true;
  entity.name = vobToUnicode(name.c_str(), VOB_NUL_TERMINATED, false);
  entity.length = characters(inserted, utf8);
  return out;
}

}  // namespace

void VobSubsetEntity::place(XMLFileLoc& atLine, XMLFileLoc& atColumn) const {
  if (!active || atLine != line || atColumn < column) return;
  atColumn = atColumn >= column + length ? atColumn - length : column;
}

std::unique_ptr<xercesc::InputSource> vobSubsetAsEntity(const xercesc::InputSource& original,
                                                        VobSubsetEntity& entity) {
  entity = VobSubsetEntity();
  std::unique_ptr<xercesc::BinInputStream> stream(original.makeStream());
  if (!stream) return nullptr;
  std::string head;
  bool atEnd = false;
  VobSubsetPlan plan;
  VobPrologScan scan = VobPrologScan::NeedMore;
  for (size_t want = kFirstRead; scan == VobPrologScan::NeedMore; want *= 2) {
    if (head.size() >= kMaxHeadBytes) {
      scan = VobPrologScan::None;
      break;
    }
    const size_t before = head.size();
    head.resize(std::min(want, kMaxHeadBytes));
    size_t filled = before;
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
    if (!asciiCompatible(original.getEncoding(), head))
      scan = VobPrologScan::None;
    else
      scan = vobPlanSubsetEntity(head, atEnd, plan);
  }
  if (scan == VobPrologScan::Found)
    head = rewrite(head, plan, isUtf8(original.getEncoding()), entity);
  return std::make_unique<RewrittenSource>(original, std::move(head), std::move(stream));
}
