// The normal form of a DN, made by a state machine over its characters.

#include <cstring>
#include <string>
#include <string_view>

#include "dn/dn_util.h"
#include "oslayer/ascii_text.h"
#include "tevcpp/dn.h"
#include "values/tagged_memory.h"

namespace {

enum class State { BeforeType, InType, AfterType, AfterEquals, Unquoted, Quoted, AfterQuote };

bool isBlank(char c) { return c == ' ' || c == '\n'; }
bool isSeparator(char c) { return c == ',' || c == ';' || c == '+'; }

// Blanks around names, '=' and separators go; everything else, escapes
// with their backslashes and escaped blanks included, stays as written, so
// that the normal form names the same entry as the text it came from.
std::string normalize(std::string_view dn) {
  std::string out;
  out.reserve(dn.size());
  State state = State::BeforeType;
  std::size_t valueEnd = 0;  // out's length up to the value's last kept character
  for (std::size_t i = 0; i < dn.size(); ++i) {
    const char c = dn[i];
    // A backslash and the character it escapes are copied as one.
    const bool escape = c == '\\' && i + 1 < dn.size();
    switch (state) {
      case State::BeforeType:
      case State::AfterType:
        if (isBlank(c)) break;
        out.push_back(c);
        if (c == '=')
          state = State::AfterEquals;
        else if (state == State::BeforeType)
          state = State::InType;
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
        if (c == '"') {
          out.push_back(c);
          state = State::Quoted;
          break;
        }
        state = State::Unquoted;
        [[fallthrough]];
      case State::Unquoted:
        if (escape) {
          out.push_back(c);
          out.push_back(dn[++i]);
          valueEnd = out.size();
        } else if (isSeparator(c)) {
          out.resize(valueEnd);
          out.push_back(c == '+' ? '+' : ',');
          state = State::BeforeType;
        } else {
          out.push_back(c);
          if (!isBlank(c)) valueEnd = out.size();
        }
        break;
      case State::Quoted:
        out.push_back(c);
        if (escape)
          out.push_back(dn[++i]);
        else if (c == '"')
          state = State::AfterQuote;
        break;
      case State::AfterQuote:
        if (isSeparator(c)) {
          out.push_back(c);
          state = State::BeforeType;
        }
        break;
    }
    if (state == State::AfterEquals) valueEnd = out.size();
  }
  if (state == State::Unquoted) out.resize(valueEnd);
  return out;
}

}  // namespace

char* normalizeDn(const char* dn) {
  if (dn == nullptr) return nullptr;
  const std::string normal = normalize(std::string_view(dn));
  return strdupTagged(normal.c_str(), normal.size());
}

std::string normalDnText(const char* dn) { return dn == nullptr ? std::string() : normalize(dn); }

bool isMonitorDn(const std::string& normalDn) {
  return osl::asciiCaseCompare(normalDn.c_str(), "cn=monitor") == 0;
}
