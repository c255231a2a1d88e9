/*
 * Splits the text form of an identifier into names and delimiters from right to left, so the
 * innermost name comes first. nextToken keeps its result in m_curTok, while findToken does the
 * scanning with m_scanPos as cursor, where npos means the text is used up. The current domain
 * decides on delimiters, quotes and valid names, and may be changed between tokens. Syntax errors
 * raise VOBRC_INVALID_IDSTR.
 */
#include "vobcore/impl/id_parser.h"

#include "core_check.h"
#include "vobcore/impl/domain.h"
#include "vobutil/text_conversion.h"

namespace {

constexpr size_t kUnparsedCut = 450;

// At most `limit` bytes of UTF-8, never ending inside a sequence.
std::string cutUtf8(std::string text, size_t limit) {
  if (text.size() <= limit) return text;
  // The byte at the limit exists because the text is longer. With limit 4 and three ASCII letters
  // followed by a three-byte character, byte 4 is a continuation byte, so the cut moves back to 3
  // and drops the whole character.
  size_t length = limit;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  text.resize(length);
  return text;
}

}  // namespace

VobIdParser::VobIdParser(const std::u16string& text, const VobDomain& domain)
    : m_text(text), m_scanPos(text.empty() ? 0 : static_cast<uint32_t>(text.size() - 1)) {
  setDomain(domain);
}

// Overwrites the delimiters, so a call to setDelimiters must come after this one to last. The scan
// position stays where it is.
void VobIdParser::setDomain(const VobDomain& domain) {
  m_domain = &domain;
  setDelimiters(domain.reservedChars().c_str());
}

void VobIdParser::setDelimiters(const char16_t* delimiters) {
  m_delimiters = delimiters ? delimiters : u":.";
}

VobIdParser::TokenType VobIdParser::nextToken() {
  if (m_curTok == FINAL) return FINAL;
  m_curTok = findToken();
  // A dot is swallowed and must have a name to its left. With ':' and '.' as delimiters, ":a.b"
  // yields the name b, the name a, DELIMITER and FINAL.
  if (m_curTok == DOT) {
    m_curTok = findToken();
    if (m_curTok != NAME) unexpectedToken();
  }
  return m_curTok;
}

// Gives the current token again rather than the one after it; a token is read only when there has
// been none yet.
VobIdParser::TokenType VobIdParser::peekToken() {
  return m_curTok == NONE ? nextToken() : m_curTok;
}

std::u16string VobIdParser::tokenName() const {
  VOBCORE_CHECK(m_curTok == NAME, "Internal error: m_curTok == NAME");
  return m_tokenName;
}

bool VobIdParser::isSystemName() const {
  const std::u16string name = tokenName();
  return name.size() >= 4 && name.compare(0, 3, u"$__") == 0 && name.back() == u'$';
}

// Scans without updating m_curTok. It must not follow a nextToken that returned FINAL, because
// findToken checks for that.
void VobIdParser::syncFinal() {
  if (findToken() != FINAL) unexpectedToken();
}

std::u16string VobIdParser::unparsedText() const {
  return m_scanPos == npos ? m_text : m_text.substr(std::min<size_t>(m_scanPos, m_text.size()));
}

VobId VobIdParser::unexpectedToken() const { invalidIdError("Invalid ID syntax: '"); }

VobId VobIdParser::unexpectedInlineId(const std::u16string&) const {
  invalidIdError("Invalid inline ID syntax: '");
}

void VobIdParser::invalidIdError(const char* prefix) const {
  const std::u16string rest = unparsedText();
  const std::string text = vobToMbcs(rest.data(), static_cast<uint32_t>(rest.size()), false);
  VOBCORE_RAISE(VOBRC_INVALID_IDSTR, prefix + cutUtf8(text, kUnparsedCut) + "'");
}

uint32_t VobIdParser::eatSpaces() {
  // An empty text starts at 0, where there is nothing to read.
  if (m_scanPos != npos && m_scanPos >= m_text.size()) m_scanPos = npos;
  while (m_scanPos != npos && m_text[m_scanPos] == u' ')
    m_scanPos = m_scanPos == 0 ? npos : m_scanPos - 1;
  return m_scanPos;
}

VobIdParser::TokenType VobIdParser::findToken() {
  VOBCORE_CHECK(m_curTok != FINAL, "Internal error: m_curTok != FINAL");
  if (m_scanPos == npos || eatSpaces() == npos) return FINAL;
  if (m_domain->isQuotesSupported() && m_text[m_scanPos] == m_domain->closeQuote())
    return readQuotedName();
  const size_t found = m_text.find_last_of(m_delimiters, m_scanPos);
  if (found == std::u16string::npos) {
    processToken(0, m_scanPos);
    m_scanPos = npos;
    return NAME;
  }
  const uint32_t delimiter = static_cast<uint32_t>(found);
  // The name ends right after the delimiter, which stays unread and becomes the next token.
  if (delimiter < m_scanPos) {
    processToken(delimiter + 1, m_scanPos);
    m_scanPos = delimiter;
    return NAME;
  }
  // At position 0 there is nothing further left, and subtracting 1 would wrap around.
  m_scanPos = delimiter == 0 ? npos : delimiter - 1;
  return m_text[delimiter] == u'.' ? DOT : DELIMITER;
}

// Delimiters between the quotes belong to the name.
VobIdParser::TokenType VobIdParser::readQuotedName() {
  const uint32_t closePos = m_scanPos;
  VOBCORE_CHECK(m_scanPos > 0, "Internal error: m_scanPos-- > 0");
  // The search starts left of the closing quote, as both quotes may be the same character. In
  // :"a:b" the quotes are at 5 and 1, so characters 2 to 4 form the name and scanning goes on at
  // 0.
  const size_t openPos = m_text.find_last_of(m_domain->openQuote(), m_scanPos - 1);
  VOBCORE_CHECK(openPos != std::u16string::npos, "Internal error: m_scanPos != VobUString::npos");
  processToken(static_cast<uint32_t>(openPos + 1), closePos - 1);
  m_scanPos = openPos == 0 ? npos : static_cast<uint32_t>(openPos - 1);
  return NAME;
}

// The characters from startPos to endPos inclusive (none when endPos is
// before startPos), trimmed and checked by the current domain.
void VobIdParser::processToken(uint32_t startPos, uint32_t endPos) {
  const std::u16string raw =
      endPos + 1 > startPos ? m_text.substr(startPos, endPos + 1 - startPos) : std::u16string();
  // The callers move m_scanPos only after this returns, so when the domain raises for a bad name
  // the position is still at that name's end.
  m_tokenName = m_domain->validateName(vobTrimSpaces(raw));
}
