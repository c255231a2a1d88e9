// Number patterns and number texts from arbitrary bytes. Byte 0 chooses
// the text presentation, a pad and the symbols; byte 1 the width; the rest
// is the pattern, a newline, and a number text. The definition is checked,
// the text read through the pattern, and what was read written again: a
// text that reads gives canonical number text, which the writer takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vobmf/number_def.h"
#include "zempatt/number_converter.h"

namespace {

using N = VobNumberDefScope;

const N::TextPresentation kKinds[] = {N::INTEGER, N::DECIMAL_IMPLICIT, N::DECIMAL_EXPLICIT,
                                      N::SCIENTIFIC};

std::u16string widen(const uint8_t* data, size_t size) { return std::u16string(data, data + size); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const VobCountRef<VobObjectImpl> held(new VobNumberDefImpl);
  auto& impl = static_cast<VobNumberDefImpl&>(*held);
  impl.setTextPresentation(kKinds[data[0] & 3]);
  if (data[0] & 4) impl.setPad(VobSyntaxObject(VobSyntaxObjectImpl(u" ")));
  if (data[0] & 8) {
    impl.setGroupSeparator(u'.');
    impl.setDecimalPoint(u',');
  }
  if (data[0] & 16) impl.setPointLocation((data[0] >> 5) * 9 - 4);
  const int32_t lower = data[1] & 0x0F;
  impl.setWidth(data[1] & 0x80 ? VobRange(lower, VobRange::kUnbounded)
                               : VobRange(lower, lower + ((data[1] >> 4) & 7) * 3));
  const uint8_t* rest = data + 2;
  const size_t restSize = size - 2;
  size_t newline = 0;
  while (newline < restSize && rest[newline] != '\n') ++newline;
  if (newline > 0) impl.setTextPattern(widen(rest, newline));
  const std::u16string text =
      newline < restSize ? widen(rest + newline + 1, restSize - newline - 1) : std::u16string();
  const VobNumberDef& def = *vobPtrCast<VobNumberDef>(impl.getPeer());

  VobRc checked;
  const ZemNumberConverter check(checked, def, true);
  VobRc rc;
  const ZemNumberConverter converter(rc, def, false);
  if (rc.isError()) return 0;
  std::u16string number;
  if (def.textPresentation().value() == N::SCIENTIFIC) {
    double value = 0;
    if (ZemNumberConverter::parseDouble(rc, text, value)) {
      std::u16string out;
      converter.formatDouble(rc, value, out);
    }
    return 0;
  }
  converter.parseText(rc, text, number);
  if (rc.isError()) return 0;
  std::u16string out;
  converter.format(rc, number, out);
  if (rc.isError() && std::string(rc.getMsg() ? rc.getMsg() : "").rfind("Invalid number", 0) == 0)
    abort();  // the reader gave text that is not canonical
  return 0;
}
