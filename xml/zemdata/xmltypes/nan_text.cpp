// Not-a-number values written to XML text: only the one "NaN" reads back
// as keeps its bits.
#include "xmltypes/nan_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "zemdata/complex_type.h"
#include "zemdata/number_values.h"
#include "zemdata/variable.h"
#include "zemutil/return_codes.h"

namespace {

template <typename Value, typename Bits>
bool keeps(VobRc& rc, const Value& value, const VobUniString& text, const char* name) {
  const auto number = value.get();
  if (!std::isnan(number)) return true;
  VobRc readRc;
  const ZemDcRef<Value> back = Value::fromString(readRc, VobFastHeapRef(), text, 0);
  const auto bits = std::bit_cast<Bits>(number);
  if (back && std::bit_cast<Bits>(back->get()) == bits) return true;
  zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
    char hex[2 * sizeof(Bits) + 1];
    std::snprintf(hex, sizeof hex, "%0*llX", static_cast<int>(2 * sizeof(Bits)),
                  static_cast<unsigned long long>(bits));
    return VobInsert::subst(
        "%s not-a-number of the bits %s has no XML text that reads back as them.",
        VobTextInsert(name), VobTextInsert(hex));
  });
  return false;
}

// Variables held by variables are looked through this deep, no further
// (one may hold itself).
constexpr int kHeldDepth = 8;

// The float or double a field holds (a row of a record's table) or a
// variable holds, when the value is one of those and not the number
// itself: its text is the held number's.
ZemDcObjectRef heldNumber(ZemDcObject& given) {
  ZemDcObjectRef held;
  ZemDcObject* value = &given;
  for (int depth = 0; depth < kHeldDepth; ++depth) {
    const auto* variable = static_cast<const ZemDcVariable*>(value->cast(ZEMDC_VARIABLE));
    if (!variable) break;
    held = variable->getValue();
    if (!held) return held;
    value = held.get();
  }
  if (value->cast(ZEMDC_FLOAT) || value->cast(ZEMDC_DOUBLE)) return held;
  const ZemDcTypeId type = value->getComplexType().getValueType();
  if (type != ZEMDC_FLOAT && type != ZEMDC_DOUBLE) return held;
  VobNullRc ignored;
  ZemDcObjectRef number = value->getObjectOfType(ignored, type, 0, VobFastHeapRef());
  return number ? number : held;
}

}  // namespace

bool zemDcNanTextKeeps(VobRc& rc, ZemDcObject& given, const VobUniString& text) {
  const ZemDcObjectRef held = heldNumber(given);
  ZemDcObject& value = held ? *held : given;
  if (const auto* f = static_cast<const ZemDcFloat*>(value.cast(ZEMDC_FLOAT)))
    return keeps<ZemDcFloat, uint32_t>(rc, *f, text, "Float");
  if (const auto* d = static_cast<const ZemDcDouble*>(value.cast(ZEMDC_DOUBLE)))
    return keeps<ZemDcDouble, uint64_t>(rc, *d, text, "Double");
  return true;
}
