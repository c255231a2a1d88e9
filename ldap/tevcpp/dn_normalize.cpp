// The normal form of a DN, made by a state machine over its characters.
#include <strings.h>

#include <cstring>
#include <string>

#include "tagged_memory.h"
#include "dn_util.h"
#include "tevcpp/dn.h"

namespace {

enum class State { BeforeType, InType, AfterType, AfterEquals, Unquoted, Quoted, AfterQuote };

bool isBlank(char c) { return c == ' ' || c == '\n'; }
bool isSeparator(char c) { return c == ',' || c == ';' || c == '+'; }

// valueStart is the lower limit, so trimming never reaches back into the type or the '=' before
// the value.
void trimTrailingBlanks(std::string& out, std::size_t valueStart) {
  while (out.size() > valueStart && isBlank(out.back())) out.pop_back();
}

// An escaped character that stands for itself takes its backslash's place.
void copyEscaped(std::string& out, char c, bool keepsBackslash) {
  // For a\T the backslash is already in out when T arrives, and T overwrites it: aT. For a\,b the
  // backslash is kept, because a bare comma would read as a separator.
  if (!keepsBackslash && !out.empty() && out.back() == '\\') out.back() = c;
  else out.push_back(c);
}

std::string normalize(const char* dn) {
  std::string out;
  State state = State::BeforeType;
  std::size_t valueStart = 0;
  const std::size_t length = std::strlen(dn);
  for (std::size_t i = 0; i < length; ++i) {
    const char c = dn[i];
    const bool escaped = i > 0 && dn[i - 1] == '\\';
    switch (state) {
      case State::BeforeType:
      case State::AfterType:
        if (isBlank(c)) break;
        out.push_back(c);
        if (c == '=') state = State::AfterEquals;
        else if (state == State::BeforeType) state = State::InType;
        break;
      case State::InType:
        if (c == '=') {
          out.push_back(c);
          state = State::AfterEquals;
        } else if (isBlank(c)) {
          state = State::AfterType;
        } else {
          out.push_back(c);
        }
        break;
      case State::AfterEquals:
        if (isBlank(c)) break;
        // Set only at the first character that is not blank, so blanks after '=' are already gone.
        valueStart = out.size();
        if (c == '"') {
          out.push_back(c);
          state = State::Quoted;
          break;
        }
        state = State::Unquoted;
        [[fallthrough]];
      case State::Unquoted:
        if (!escaped && isSeparator(c)) {
          // Must run before the separator is appended, which would hide the blanks behind it. From
          // "A ; o" the value becomes A, then a comma follows, as ';' is written as ','.
          trimTrailingBlanks(out, valueStart);
          out.push_back(c == '+' ? '+' : ',');
          state = State::BeforeType;
        } else if (escaped) {
          copyEscaped(out, c, c == '\\' || c == '"' || isSeparator(c));
        } else {
          out.push_back(c);
        }
        break;
      case State::Quoted:
        if (escaped) {
          copyEscaped(out, c, c == '\\' || c == '"');
        } else {
          out.push_back(c);
          if (c == '"') state = State::AfterQuote;
        }
        break;
      case State::AfterQuote:
        if (isSeparator(c)) {
          out.push_back(c);
          state = State::BeforeType;
        }
        break;
    }
  }
  // The last value has no separator after it to start the trimming: "O = X " would otherwise keep
  // its final blank.
  if (state == State::Unquoted) trimTrailingBlanks(out, valueStart);
  return out;
}

}  // namespace

char* normalizeDn(const char* dn) {
  if (dn == nullptr) return nullptr;
  const std::string normal = normalize(dn);
  // The caller receives its own copy in tagged memory, since normal ends with this function.
  return strdupTagged(normal.c_str(), normal.size());
}

std::string normalDnText(const char* dn) { return dn == nullptr ? std::string() : normalize(dn); }

// Ignores case but not blanks, so the DN must be normalized first: "CN = Monitor" matches only as
// "CN=Monitor".
bool isMonitorDn(const std::string& normalDn) { return strcasecmp(normalDn.c_str(), "cn=monitor") == 0; }
