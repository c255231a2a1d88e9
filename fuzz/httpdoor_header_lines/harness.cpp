// The door's judgement of a request's header lines on arbitrary bytes:
// more bytes never undo a judgement made, only what is short of the look
// stays undecided and only what fills it is too long, and a fault named is
// in the bytes judged.
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "httpdoor/first_line.h"
#include "httpdoor/header_lines.h"

// Whether a line of the bytes begins with the field name, in any case.
static bool looksNamed(std::string_view bytes, std::string_view name) {
  for (size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1))
    if (bytes.size() - at - 1 >= name.size() &&
        strncasecmp(bytes.data() + at + 1, name.data(), name.size()) == 0)
      return true;
  return false;
}

// Whether the bytes hold a CR that no LF follows.
static bool bareCarriageReturn(std::string_view bytes) {
  for (size_t at = bytes.find('\r'); at != std::string_view::npos; at = bytes.find('\r', at + 1))
    if (at + 1 < bytes.size() && bytes[at + 1] != '\n') return true;
  return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using httpdoor::HeaderLines;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const HeaderLines whole = httpdoor::judgeHeaderLines(bytes);
  if (whole == HeaderLines::Undecided && size >= httpdoor::kFirstLineLook) abort();
  if ((whole == HeaderLines::TooLong || whole == HeaderLines::LongRequestLine) &&
      size < httpdoor::kFirstLineLook)
    abort();
  const std::string_view looked = bytes.substr(0, httpdoor::kFirstLineLook);
  if (whole == HeaderLines::OtherCoding && !looksNamed(looked, "transfer-encoding")) abort();
  if (whole == HeaderLines::BadLength && !looksNamed(looked, "content-length")) abort();
  if (whole == HeaderLines::BadCharacter && looked.find('\0') == std::string_view::npos &&
      !bareCarriageReturn(looked))
    abort();
  if (whole == HeaderLines::Folded && looked.find("\n ") == std::string_view::npos &&
      looked.find("\n\t") == std::string_view::npos)
    abort();
  if (whole == HeaderLines::Undecided && looked.find('\n') != std::string_view::npos &&
      (looked.find("\n\n") != std::string_view::npos ||
       looked.find("\n\r\n") != std::string_view::npos) &&
      looked.find_first_not_of("\r\n") < looked.find('\n'))
    abort();  // a header that ended is decided
  // Every start of the bytes is judged alike or still undecided.
  for (size_t cut = 0; cut <= size; cut += 1 + cut / 8) {
    const HeaderLines part = httpdoor::judgeHeaderLines(bytes.substr(0, cut));
    if (part != HeaderLines::Undecided && part != whole) abort();
  }
  return 0;
}
