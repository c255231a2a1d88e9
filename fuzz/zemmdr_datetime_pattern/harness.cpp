// Date-time patterns and texts from arbitrary bytes. The first byte is the
// cut-off year; the rest is a pattern, a newline and a text (bytes taken as
// Latin-1 characters). A refused pattern or text is fine; a text that
// reads must write back, and what is written must read as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "zemdata/date_time.h"
#include "zempatt/datetime_format.h"

namespace {

std::u16string latin1(const uint8_t* data, size_t size) {
  std::u16string text;
  text.reserve(size);
  for (size_t i = 0; i < size; ++i) text.push_back(static_cast<char16_t>(data[i]));
  return text;
}

VobUniString lexical(const ZemDcRef<ZemDcValue>& value) {
  auto* g = static_cast<ZemDcGBase*>(value->cast(ZEMDC_GBASE));
  return g->getComponents().print(g->getComponentsType(), 0, 3);
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t cutOff = data[0];
  const std::u16string rest = latin1(data + 1, size - 1);
  const size_t split = rest.find(u'\n');
  const std::u16string pattern = rest.substr(0, split);
  const std::u16string text = split == std::u16string::npos ? u"" : rest.substr(split + 1);

  VobRc rc;
  const ZemDateTimeFormat format(rc, VobUniString(pattern), cutOff);
  if (rc.isError()) return 0;
  if (format.getMinWidth() > format.getMaxWidth()) fail("widths");
  ZemDcRef<ZemDcValue> value;
  format.parse(rc, VobUniString(text), value);
  if (rc.isError()) {
    if (value) fail("a refused text left a value");
    return 0;
  }
  VobUniString written;
  format.format(rc, value, written);
  if (rc.isError()) fail("a value read does not write");
  if (static_cast<int32_t>(written.length()) < format.getMinWidth() ||
      static_cast<int32_t>(written.length()) > format.getMaxWidth())
    fail("written text outside the pattern's width");
  ZemDcRef<ZemDcValue> again;
  format.parse(rc, written, again);
  if (rc.isError() || !again) fail("a written text does not read");
  if (lexical(value).toUString() != lexical(again).toUString()) fail("value changed");
  return 0;
}
