// Not-a-number values written to XML text: only the one "NaN" reads back
// as keeps its bits.
#include "xmltypes/nan_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "zemdata/number_values.h"
#include "zemutil/return_codes.h"

namespace {

// Compares bit patterns, since a not-a-number is unequal even to itself. If the text reads back as
// 7FC00000, a float of FFC00000 is refused although both are not-a-number. Ordinary numbers pass
// without being read back.
template <typename Value, typename Bits>
bool keeps(VobRc& rc, const Value& value, const VobUniString& text, const char* name) {
  const auto number = value.get();
  if (!std::isnan(number)) return true;
  // A separate rc keeps a failed read out of the caller's; the null result then counts as not
  // kept.
  VobRc readRc;
  const ZemDcRef<Value> back = Value::fromString(readRc, VobFastHeapRef(), text, 0);
  const auto bits = std::bit_cast<Bits>(number);
  if (back && std::bit_cast<Bits>(back->get()) == bits) return true;
  zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
    // Two digits a byte and the terminator: 9 characters for a float, 17 for a double.
    char hex[2 * sizeof(Bits) + 1];
    std::snprintf(hex, sizeof hex, "%0*llX", static_cast<int>(2 * sizeof(Bits)),
                  static_cast<unsigned long long>(bits));
    return VobInsert::subst(
        "%s not-a-number of the bits %s has no XML text that reads back as them.",
        VobTextInsert(name), VobTextInsert(hex));
  });
  return false;
}

}  // namespace

// Each class is compared at its own width, a float in 32 bits and a double in 64, without
// widening. Values of other classes pass.
bool zemDcNanTextKeeps(VobRc& rc, ZemDcObject& value, const VobUniString& text) {
  if (const auto* f = static_cast<const ZemDcFloat*>(value.cast(ZEMDC_FLOAT)))
    return keeps<ZemDcFloat, uint32_t>(rc, *f, text, "Float");
  if (const auto* d = static_cast<const ZemDcDouble*>(value.cast(ZEMDC_DOUBLE)))
    return keeps<ZemDcDouble, uint64_t>(rc, *d, text, "Double");
  return true;
}
