// VobIdParser: the tokeniser of identifier text. It reads from the end of
// the text towards its front, so a domain takes the object's own name first
// and may hand the rest (the scope) to the namespace domain with setDomain.
// Names are trimmed of blanks and checked by the current domain as they are
// read; a domain that supports quotes reads a quoted name as one token.
#pragma once

#include <cstdint>
#include <string>

#include "vobcore/id.h"
#include "vobcore_export.h"

class VobDomain;

class VOBCORE_EXPORT VobIdParser {
 public:
  enum TokenType { NONE = 0, NAME = 1, DOT = 2, DELIMITER = 3, FINAL = 4 };
  static constexpr uint32_t npos = 0xFFFFFFFFu;

  VobIdParser(const std::u16string& text, const VobDomain& domain);

  // Makes the domain's rules and reserved characters current.
  void setDomain(const VobDomain& domain);
  const VobDomain& domain() const { return *m_domain; }
  // NAME, DELIMITER or FINAL (sticky); a '.' binds the name in front of it.
  TokenType nextToken();
  // The current token, reading one when none was read yet.
  TokenType peekToken();
  // The current NAME token's text (VOBRC_INTERNAL_ERROR for another token).
  std::u16string tokenName() const;
  // The current NAME begins with "$__" and ends with '$'.
  bool isSystemName() const;
  // Raises the syntax error unless the text is used up.
  void syncFinal();
  // The text not read yet (the whole text once the front was passed).
  std::u16string unparsedText() const;
  // Raise VOBRC_INVALID_IDSTR naming the unparsed text; declared to return
  // an identifier so that createId can return their result.
  [[noreturn]] VobId unexpectedToken() const;
  [[noreturn]] VobId unexpectedInlineId(const std::u16string& text) const;

 private:
  void setDelimiters(const char16_t* delimiters);
  [[noreturn]] void invalidIdError(const char* prefix) const;
  uint32_t eatSpaces();
  TokenType findToken();
  TokenType readQuotedName();
  void processToken(uint32_t startPos, uint32_t endPos);

  std::u16string m_text;
  std::u16string m_tokenName;
  std::u16string m_delimiters;
  TokenType m_curTok = NONE;
  uint32_t m_scanPos;
  const VobDomain* m_domain = nullptr;
};
