// The door's judgement of a connection's first bytes on arbitrary bytes:
// more bytes never undo a judgement made, a request is empty lines, a token
// and a space, and only what is short of the look stays undecided.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "httpdoor/first_line.h"

namespace {

bool token(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using httpdoor::FirstLine;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const FirstLine whole = httpdoor::judgeFirstLine(bytes);
  if (whole == FirstLine::Undecided && size >= httpdoor::kFirstLineLook) abort();
  if (whole == FirstLine::Request) {
    const std::string_view looked = bytes.substr(0, httpdoor::kFirstLineLook);
    size_t at = looked.find_first_not_of("\r\n");
    const size_t method = at;
    while (at < looked.size() && token(looked[at])) ++at;
    if (at == method || at >= looked.size() || looked[at] != ' ') abort();
  }
  // Every start of the bytes is judged alike or still undecided.
  for (size_t cut = 0; cut <= size; cut += 1 + cut / 8) {
    const FirstLine part = httpdoor::judgeFirstLine(bytes.substr(0, cut));
    if (part != FirstLine::Undecided && part != whole) abort();
  }
  return 0;
}
