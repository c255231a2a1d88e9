// Recognition: white space and comments, words, numbers, quoted names and
// operators, each the longest match at the read position.
#include "scanner/map_scanner.h"

#include <cstdio>

#include "scanner/char_class.h"
#include "scanner/text_position.h"
#include "vobutil/insert.h"

namespace {
bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }
bool isHexDigit(char16_t unit) {
  return isDigit(unit) || (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F');
}
bool isSpace(char16_t unit) {
  return unit == u'\t' || unit == u'\r' || unit == u' ' || unit == u'\n';
}
}  // namespace

std::string zemMpCharForMessage(char16_t unit) {
  if (unit >= 0x20 && unit <= 0x7E) return std::string(1, static_cast<char>(unit));
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%04X", static_cast<unsigned>(unit));
  return hex;
}

ZemMpScanner::ZemMpScanner(const char16_t* text) : text_(text ? text : u"") {}

ZemMpScanner::~ZemMpScanner() = default;

void ZemMpScanner::release(ZemMpToken* token) {
  if (token == nullptr || !token->inUse) return;
  token->inUse = false;
  token->value.reset();
  if (token == current_) current_ = nullptr;
  reusable_.push_back(token);
}

ZemMpToken& ZemMpScanner::newToken(int kind, int32_t start, int32_t length) {
  ZemMpToken* token;
  if (!reusable_.empty()) {
    token = reusable_.back();
    reusable_.pop_back();
  } else {
    tokens_.push_back(std::make_unique<ZemMpToken>());
    token = tokens_.back().get();
  }
  token->kind = kind;
  token->text = VobUniString();
  token->start = start;
  token->end = start + length - 1;
  token->value.reset();
  token->inUse = true;
  current_ = token;
  return *token;
}

int32_t ZemMpScanner::linesReached() const {
  int32_t lines = 1;
  for (int32_t i = 0; i < pos_; ++i) {
    if (text_[i] == u'\n') ++lines;
  }
  return lines;
}

int ZemMpScanner::fail(const std::string& message, int32_t offset) {
  reportErrorAt(message, offset);
  return ZEMMP_TOK_ERROR;
}

void ZemMpScanner::reportErrorAt(const std::string& message, int32_t offset) {
  const ZemMpLineCol at = zemPosToLineCol(text_, offset);
  errorMessage_ = message;
  errorLine_ = at.line;
  errorColumn_ = at.column;
}

void ZemMpScanner::reportParserError(const char* message) {
  if (current_ != nullptr) {
    const ZemMpLineCol at = zemPosToLineCol(text_, current_->start);
    errorLine_ = at.line;
    errorColumn_ = at.column;
  } else {
    errorLine_ = linesReached();
    errorColumn_ = -1;
  }
  if (std::string_view(message) != "Syntax error") errorMessage_ = message;
}

int ZemMpScanner::failUnexpected(int32_t offset) {
  return fail(VobInsert::subst("Unexpected character '%s'.",
                               VobTextInsert(zemMpCharForMessage(text_[offset]))),
              offset);
}

bool ZemMpScanner::tooLong(int32_t length) {
  if (length < kZemMpTokenBufferSize) return false;
  reportParserError("Token buffer overflow");
  return true;
}

int ZemMpScanner::next() {
  if (!skipSpaceAndComments()) return ZEMMP_TOK_ERROR;
  const char16_t unit = text_[pos_];
  if (unit == 0) return ZEMMP_TOK_END;
  if (zemMpIsIdStart(unit)) return scanWord();
  if (isDigit(unit) || (unit == u'.' && isDigit(text_[pos_ + 1]))) return scanNumber();
  if (unit == u'"') return scanString();
  if (unit == u'\'') return scanQuotedName();
  return scanOperator();
}

bool ZemMpScanner::skipSpaceAndComments() {
  for (;;) {
    const char16_t unit = text_[pos_];
    if (isSpace(unit)) {
      ++pos_;
    } else if (unit == u'/' && text_[pos_ + 1] == u'/') {
      while (text_[pos_] != 0 && text_[pos_] != u'\n') ++pos_;
    } else if (unit == u'/' && text_[pos_ + 1] == u'*') {
      const int32_t open = pos_;
      pos_ += 2;
      while (text_[pos_] != 0 && !(text_[pos_] == u'*' && text_[pos_ + 1] == u'/')) ++pos_;
      if (text_[pos_] == 0) {
        fail("Unclosed comment.", open);
        return false;
      }
      pos_ += 2;
    } else {
      return true;
    }
  }
}

int ZemMpScanner::scanWord() {
  const int32_t start = pos_;
  int32_t end = start + 1;
  while (zemMpIsIdPart(text_[end])) ++end;
  const int32_t length = end - start;
  if (tooLong(length)) return ZEMMP_TOK_ERROR;
  int kind = ZEMMP_TOK_ID;
  const Word word = classifyWord(text_ + start, length, kind);
  if (word == Word::Reserved) {
    const VobUniString name(text_ + start, static_cast<uint32_t>(length));
    return fail(VobInsert::subst("'%s' is a reserved keyword.", VobTextInsert(name.toString())),
                start);
  }
  pos_ = end;
  ZemMpToken& token = newToken(word == Word::Token ? kind : ZEMMP_TOK_ID, start, length);
  if (word == Word::Identifier)
    token.text = VobUniString(text_ + start, static_cast<uint32_t>(length));
  return token.kind;
}

int ZemMpScanner::scanNumber() {
  const int32_t start = pos_;
  int32_t end = start;
  int kind;
  if (text_[start] == u'0' && (text_[start + 1] == u'x' || text_[start + 1] == u'X') &&
      isHexDigit(text_[start + 2])) {
    end = start + 2;
    while (isHexDigit(text_[end])) ++end;
    kind = ZEMMP_TOK_HEX;
  } else {
    bool octal = text_[start] == u'0';
    while (isDigit(text_[end])) {
      if (text_[end] > u'7') octal = false;
      ++end;
    }
    kind = octal ? ZEMMP_TOK_OCTAL : ZEMMP_TOK_INTEGER;
    if (text_[end] == u'.' && isDigit(text_[end + 1])) {
      end += 2;
      while (isDigit(text_[end])) ++end;
      kind = ZEMMP_TOK_DECIMAL;
    }
    const char16_t e = text_[end];
    if (e == u'e' || e == u'E') {
      int32_t digits = end + 1;
      if (text_[digits] == u'+' || text_[digits] == u'-') ++digits;
      if (isDigit(text_[digits])) {
        end = digits;
        while (isDigit(text_[end])) ++end;
        kind = ZEMMP_TOK_FLOAT;
      }
    }
  }
  const int32_t length = end - start;
  if (tooLong(length)) return ZEMMP_TOK_ERROR;
  pos_ = end;
  ZemMpToken& token = newToken(kind, start, length);
  token.text = VobUniString(text_ + start, static_cast<uint32_t>(length));
  return numberValue(token, kind);
}

int ZemMpScanner::scanQuotedName() {
  const int32_t start = pos_;
  int32_t end = start + 1;
  while (zemMpIsQuotedPart(text_[end])) ++end;
  if (end == start + 1 || text_[end] != u'\'') return failUnexpected(start);
  const int32_t length = end + 1 - start;
  if (tooLong(length)) return ZEMMP_TOK_ERROR;
  pos_ = end + 1;
  ZemMpToken& token = newToken(ZEMMP_TOK_QUOTED, start, length);
  token.text = VobUniString(text_ + start + 1, static_cast<uint32_t>(length - 2));
  return token.kind;
}

int ZemMpScanner::scanOperator() {
  const int32_t start = pos_;
  const char16_t unit = text_[start];
  const char16_t second = text_[start + 1];
  int kind = 0;
  int32_t length = 2;
  if (unit == u'<' && second == u'=') {
    kind = ZEMMP_TOK_LE;
  } else if (unit == u'>' && second == u'=') {
    kind = ZEMMP_TOK_GE;
  } else if (unit == u'=' && second == u'=') {
    kind = ZEMMP_TOK_EQ;
  } else if (unit == u'!' && second == u'=') {
    kind = ZEMMP_TOK_NE;
  } else if (unit == u'&' && second == u'&') {
    kind = ZEMMP_TOK_AND;
  } else if (unit == u'|' && second == u'|') {
    kind = ZEMMP_TOK_OR;
  } else if (unit == u'?' && second == u'=' && hasStatementTokens()) {
    kind = ZEMMP_TOK_COND_ASSIGN;
  } else {
    length = 1;
    switch (unit) {
      case u'!':
      case u'%':
      case u'&':
      case u'(':
      case u')':
      case u'*':
      case u'+':
      case u',':
      case u'-':
      case u'.':
      case u'/':
      case u'<':
      case u'=':
      case u'>':
      case u'[':
      case u']':
      case u'^':
      case u'|':
      case u'~':
        kind = unit;
        break;
      case u';':
        if (hasStatementTokens()) kind = unit;
        break;
      default:
        break;
    }
  }
  if (kind == 0) return failUnexpected(start);
  pos_ = start + length;
  return newToken(kind, start, length).kind;
}
