/*
 * Cuts one line into tokens by moving a position over it. readLine() replaces the line and resets
 * token and position, nextToken() and skipDelims() then advance from there, so each call continues
 * where the last one stopped.
 */
#include "string_tokenizer.h"

#include <cstring>

namespace {

// strchr() also finds the terminating null, so without the first test a null byte in the line
// would count as a delimiter.
bool isDelim(char c, const char* delims) { return c != '\0' && std::strchr(delims, c) != nullptr; }

}  // namespace

bool VobStringTokenizer::readLine(std::istream& in, size_t maxLength) {
  m_line.clear();
  m_token.clear();
  m_pos = 0;
  bool fits = true;
  for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
    if (c == '\n') break;
    // One character over the bound is let in, so that a line of exactly maxLength followed by a
    // carriage return still fits once that is dropped.
    if (m_line.size() > maxLength) {
      fits = false;
      break;
    }
    m_line.push_back(static_cast<char>(c));
  }
  // get() at the end of the stream sets failbit too; only eofbit is kept, so that the caller can
  // tell a normal end from a bad stream.
  if (in.fail() && !in.bad()) in.clear(std::ios::eofbit);
  if (!m_line.empty() && m_line.back() == '\r') m_line.pop_back();
  return fits && m_line.size() <= maxLength;
}

bool VobStringTokenizer::nextToken(const char* delims) {
  if (m_pos > m_line.size()) return false;
  size_t start = m_pos;
  while (start < m_line.size() && isDelim(m_line[start], delims)) ++start;
  if (start >= m_line.size()) return false;
  size_t end = start;
  while (end < m_line.size() && !isDelim(m_line[end], delims)) ++end;
  m_token = m_line.substr(start, end - start);
  // Steps over the ending delimiter: "a;b" leaves the position at 2 after "a".
  m_pos = static_cast<uint32_t>(end < m_line.size() ? end + 1 : end);
  return true;
}

VobStringTokenizer& VobStringTokenizer::nextTokenOrThrow(const char* delims) {
  if (!nextToken(delims)) throw TokenError{};
  return *this;
}

bool VobStringTokenizer::skipDelims(const char* delims) {
  if (delims) {
    if (m_pos > m_line.size()) {
      m_pos = npos;
    } else {
      size_t at = m_pos;
      while (at < m_line.size() && isDelim(m_line[at], delims)) ++at;
      m_pos = at < m_line.size() ? static_cast<uint32_t>(at) : npos;
    }
  }
  return m_pos >= m_line.size();
}
