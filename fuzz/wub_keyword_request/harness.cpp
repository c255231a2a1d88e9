// Arbitrary bytes after the "!!!" mark of a keyword transfer request: the
// table the parser builds agrees with a plain split of the same bytes at
// blanks and NULs, and no request yields more than the token limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "wub_parameters.h"

namespace {

// Runs of separators yield no empty tokens, because a token is stored only when it holds
// something: "a=1", two blanks, "b=2" gives two tokens. CR and LF are not separators here and stay
// inside their token.
std::vector<std::string> splitAtBlanks(const std::string& text) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : text) {
    if (c == ' ' || c == '\0') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  // The last token has no separator after it, so the loop alone would drop it.
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const std::string request = "!!!" + body;
  WUB_Parameters parameters;
  const WUB_Status status = parameters.parseRequest(request.data(), request.size());
  // Holds whatever the status is, so a refused request is covered too.
  check(parameters.keywordCount() <= WUB_MAX_KEYWORD_TOKENS);

  const std::vector<std::string> tokens = splitAtBlanks(body);
  if (tokens.size() > WUB_MAX_KEYWORD_TOKENS) {
    check(status == WUB_SyntaxError && parameters.keywordCount() == 0);
    return 0;
  }
  // None or one token is expected to succeed with an empty table, even if that single token has no
  // equals sign. This must come before the form check below.
  if (tokens.size() < 2) {
    check(status == WUB_Success && parameters.keywordCount() == 0);
    return 0;
  }
  bool wellFormed = true;
  for (const std::string& token : tokens) {
    // Only the first equals sign counts, with at least one character on either side: "a==b"
    // passes, while "a", "=b" and "a=" do not.
    const size_t equals = token.find('=');
    wellFormed =
        wellFormed && equals != std::string::npos && equals > 0 && equals + 1 < token.size();
  }
  if (!wellFormed) {
    check(status == WUB_InvalidParameterFormat);
    return 0;
  }
  check(status == WUB_Success && parameters.keywordCount() == tokens.size());
  for (const std::string& token : tokens) {
    const std::string keyword = token.substr(0, token.find('='));
    std::string first;
    // The first token with the same keyword wins: for "a=1 a=2" both rounds expect "1", and the
    // count below is 2. Comparing with the equals sign included keeps "ab=1" from matching "a".
    for (const std::string& other : tokens)
      if (other.compare(0, keyword.size() + 1, keyword + "=") == 0) {
        first = other.substr(keyword.size() + 1);
        break;
      }
    // The expected value ends at the first CR or LF; with neither, find_first_of gives npos and
    // substr keeps it whole.
    first = first.substr(0, first.find_first_of("\r\n"));
    const char* value = parameters.locateParameter(keyword.c_str());
    // The null test must come first, since comparing a std::string with a null pointer is
    // undefined.
    check(value != nullptr && first == value);
    size_t same = 0;
    for (const std::string& other : tokens)
      same += other.compare(0, keyword.size() + 1, keyword + "=") == 0;
    check(parameters.countKeyword(keyword.c_str()) == same);
  }
  return 0;
}
