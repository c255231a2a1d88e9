// One line of narrow text cut into tokens at delimiters that the caller
// names anew on every call. Runs of delimiters before a token are skipped;
// the one delimiter that ends a token is consumed.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

class VobStringTokenizer {
 public:
  static constexpr uint32_t npos = 0xFFFFFFFFu;
  // Thrown by nextTokenOrThrow; holds nothing.
  struct TokenError {};

  VobStringTokenizer() = default;
  explicit VobStringTokenizer(std::string text) : m_line(std::move(text)) {}

  // The next line of the stream: up to a line feed, one carriage return
  // before it dropped. Reads at most maxLength + 1 characters of a line and
  // answers false when the line is longer (the rest is left unread).
  bool readLine(std::istream& in, size_t maxLength);
  // False, keeping the old token, when none is left.
  bool nextToken(const char* delims);
  VobStringTokenizer& nextTokenOrThrow(const char* delims);
  // Moves to the first non-delimiter; true when nothing else is left.
  bool skipDelims(const char* delims);

  const std::string& token() const { return m_token; }
  const std::string& line() const { return m_line; }
  uint32_t pos() const { return m_pos; }

 private:
  std::string m_token;
  std::string m_line;
  uint32_t m_pos = 0;
};
