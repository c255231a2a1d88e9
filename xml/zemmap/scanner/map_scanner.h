// The scanners of the map language: ZemMpScanner does the work, expr_scan
// (current language) and expr31_scan (compatibility language) differ only
// in their word tables and two punctuation characters.
//
// A scanner serves one parse. It owns every token it makes; the parser
// releases a token once a production has copied what it needs, and
// released tokens are reused. Errors are recorded (message, line, column)
// and make the next-token call give ZEMMP_TOK_ERROR; nothing is raised and
// the process never ends here.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scanner/token.h"

// The longest identifier, quoted name or number, together with the one
// character read after it, that the recognition step holds.
inline constexpr int32_t kZemMpTokenBufferSize = 1024;

class ZemMpScanner {
 public:
  ZemMpScanner(const ZemMpScanner&) = delete;
  ZemMpScanner& operator=(const ZemMpScanner&) = delete;
  virtual ~ZemMpScanner();

  // The kind of the next token (then current), 0 at the end, -2 after an
  // error.
  int next();
  // The token of the last kind returned.
  ZemMpToken* currentToken() const { return current_; }
  // Hands a token back; it is reused for a later token.
  void release(ZemMpToken* token);
  // A parser error: positioned at the current token, or at the line
  // reached with column -1; "Syntax error" itself is not stored.
  void reportParserError(const char* message);
  // An error found by the parser at an offset of the text.
  void reportErrorAt(const std::string& message, int32_t offset);

  const std::string& errorMessage() const { return errorMessage_; }
  int32_t errorLine() const { return errorLine_; }
  int32_t errorColumn() const { return errorColumn_; }
  const char16_t* text() const { return text_; }

 protected:
  enum class Word { Identifier, Token, Reserved };
  explicit ZemMpScanner(const char16_t* text);
  // The class of an identifier-shaped word and, for a token, its kind.
  virtual Word classifyWord(const char16_t* word, int32_t length, int& kind) const = 0;
  // ";" and "?=" belong to the current language only.
  virtual bool hasStatementTokens() const = 0;

 private:
  bool skipSpaceAndComments();
  int scanWord();
  int scanNumber();
  int scanString();
  int scanQuotedName();
  int scanOperator();
  int numberValue(ZemMpToken& token, int kind);
  bool tooLong(int32_t length);
  int fail(const std::string& message, int32_t offset);
  int failUnexpected(int32_t offset);
  ZemMpToken& newToken(int kind, int32_t start, int32_t length);
  int32_t linesReached() const;

  const char16_t* text_;
  int32_t pos_ = 0;
  std::vector<std::unique_ptr<ZemMpToken>> tokens_;
  std::vector<ZemMpToken*> reusable_;
  ZemMpToken* current_ = nullptr;
  std::string errorMessage_;
  int32_t errorLine_ = -1;
  int32_t errorColumn_ = -1;
};

class expr_scan : public ZemMpScanner {
 public:
  explicit expr_scan(const char16_t* text) : ZemMpScanner(text) {}
  int exprlex() { return next(); }

 protected:
  Word classifyWord(const char16_t* word, int32_t length, int& kind) const override;
  bool hasStatementTokens() const override { return true; }
};

class expr31_scan : public ZemMpScanner {
 public:
  explicit expr31_scan(const char16_t* text) : ZemMpScanner(text) {}
  int expr31lex() { return next(); }

 protected:
  Word classifyWord(const char16_t* word, int32_t length, int& kind) const override;
  bool hasStatementTokens() const override { return false; }
};

// A unit as it appears in a message: itself when printable ASCII, else
// "\x" and four upper-case hexadecimal digits.
std::string zemMpCharForMessage(char16_t unit);
