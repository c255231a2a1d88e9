/*
 * Writes numbers as bare digits with an implied decimal point and reads such digits back. The two
 * registered routines only unpack their arguments; the work is in two functions that need no VM,
 * just a heap. Writing uses a text number field made for the one call, sets the number without its
 * sign into it and returns what the field wrote. Reading puts a sign and a point into the digit
 * text and parses that as a decimal. The sign is lost in writing, so a caller must carry it
 * separately to get the number back.
 */
#include "builtins/decimal_funcs.h"

#include <string>

#include "builtins/routine_args.h"
#include "functions/builtin_func.h"
#include "functions/registry.h"
#include "machine/vm.h"
#include "vobmf/number_def.h"
#include "vobutil/insert.h"
#include "zemdata/interfaces.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemfmt/raw_field.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"
#include "zemutil/return_codes.h"

namespace {
constexpr ZemMpFuncSignature kImplicitDec{
    2, 2, ZEMDC_STRING, {{ZEMDC_NUMBER, 0}, {ZEMDC_UINT8, 0}}, 0};
constexpr ZemMpFuncSignature kExplicitDec{
    3, 3, ZEMDC_NUMBER, {{ZEMDC_STRING, 0}, {ZEMDC_UINT8, 0}, {ZEMDC_STRING, 0}}, 0};

// Takes 0 to 9 only; a sign, a point, an inner blank or digits of other scripts fail, and so does
// an empty text.
bool isDigitText(const VobUniString& text) {
  if (text.empty()) return false;
  for (const char16_t unit : text) {
    if (unit < u'0' || unit > u'9') return false;
  }
  return true;
}

// The number without its sign: the digits are written alone, the sign goes
// separately to "explicitDec". The smallest Int64 has its magnitude only as
// an unsigned value.
ZemDcObjectRef magnitude(const ZemDcObjectRef& number) {
  auto* value = number ? static_cast<ZemDcNumber*>(number->cast(ZEMDC_NUMBER)) : nullptr;
  // Zero, positive numbers and values that are not numbers pass through unchanged.
  if (value == nullptr || !value->isNegative()) return number;
  if (ZemDcRef<ZemDcNumber> negated = value->minus()) return negated;
  auto* int64 = static_cast<ZemDcInt64*>(number->cast(ZEMDC_INT64));
  if (int64 == nullptr) return number;
  // The subtraction is done in unsigned arithmetic, where it is defined for this value too:
  // -9223372036854775808 becomes 9223372036854775808.
  return zemDcCreate<ZemDcUInt64>(VobFastHeapRef(), 0 - static_cast<uint64_t>(int64->get()));
}

void explicitDec(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  result = zemMpExplicitDecimal(rc, vm.getHeap(), zemMpArg<ZemDcString>(args, 0).getString(),
                                zemMpArg<ZemDcUInt8>(args, 1).get(),
                                zemMpArg<ZemDcString>(args, 2).getString());
}
void implicitDec(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  result = zemMpImplicitDecimal(rc, vm.getHeap(), args[0], zemMpArg<ZemDcUInt8>(args, 1).get());
}
}  // namespace

ZemDcObjectRef zemMpImplicitDecimal(VobRc& rc, const VobFastHeapRef& heap,
                                    const ZemDcObjectRef& number, uint32_t scale) {
  // A text number field with the point implied at the scale, written as the
  // record engine writes it; made for this call only.
  const VobCountRef<VobObjectImpl> owner(new VobNumberDefImpl);
  auto& impl = static_cast<VobNumberDefImpl&>(*owner);
  impl.setTextPresentation(VobNumberDefScope::DECIMAL_IMPLICIT);
  impl.setPointLocation(static_cast<int32_t>(scale));
  impl.setTextPattern(u"#;#");
  const VobDataDef& def = *vobPtrCast<VobDataDef>(impl.getPeer());
  const ZemDcObjectRef field(ZemDcRawField::create(def, heap, false, false));
  ZemDcSettable::set(rc, field, magnitude(number), 0);
  if (rc.isError()) return ZemDcObjectRef();
  ZemDataBuffer written;
  static_cast<ZemDcField*>(field->cast(ZEMDC_FIELD))->write(rc, written, ZemEncoding(), 0);
  if (rc.isError()) return ZemDcObjectRef();
  // A null buffer pointer is replaced by an empty text; the length comes from the buffer, not from
  // a terminator.
  return zemDcCreate<ZemDcString>(
      heap, VobUniString(written.getBuffer() ? written.getBuffer() : "", written.getDataLen()));
}

ZemDcObjectRef zemMpExplicitDecimal(VobRc& rc, const VobFastHeapRef& heap,
                                    const VobUniString& digits, uint32_t scale,
                                    const VobUniString& sign) {
  const VobUniString trimmed = digits.trimWs();
  if (!isDigitText(trimmed)) {
    rc.setRc(ZEMRC_MAP_ERROR, VobStaticString{"Invalid implicit decimal number."});
    return ZemDcObjectRef();
  }
  // Keeps the subtraction below from wrapping: two digits with scale 3 would give 4294967295 whole
  // digits. A scale equal to the length is allowed, so "45" with scale 2 becomes ".45".
  if (scale > trimmed.length()) {
    rc.setRc(ZEMRC_MAP_ERROR,
             VobInsert::subst("Scale is invalid: %s .", VobIntInsert(static_cast<int64_t>(scale))));
    return ZemDcObjectRef();
  }
  const bool negative = sign == u"-";
  if (!negative && sign != u"+") {
    // The sign text is shown cut to its first 16 units.
    const std::u16string shown = sign.substr(0, 16).toUString();
    rc.setRc(ZEMRC_MAP_ERROR, std::string("Invalid sign. ") +
                                  VobInsert::subst("Sign should be '+' or '-', but '%s' passed.",
                                                   VobUniInsert(shown)));
    return ZemDcObjectRef();
  }
  // For "00123", scale 2 and "-", whole is 3 and the text becomes "-001.23"; scale 0 leaves the
  // point at the end, as in "123.".
  const uint32_t whole = trimmed.length() - scale;
  VobUniString text;
  if (negative) text.append(u'-');
  text.append(trimmed.begin(), trimmed.begin() + whole);
  text.append(u'.');
  text.append(trimmed.begin() + whole, trimmed.end());
  ZemDcRef<ZemDcDecimal> value = ZemDcDecimal::fromString(rc, heap, text, 0);
  if (rc.isError()) return ZemDcObjectRef();
  return value;
}

void zemMpRegisterDecimalFuncs(ZemMpFuncRegistry& registry) {
  static ZemMpBuiltinFunc implicitDecimal("implicitDec", kImplicitDec, &implicitDec);
  static ZemMpBuiltinFunc explicitDecimal("explicitDec", kExplicitDec, &explicitDec);
  registry.registerFunction(implicitDecimal);
  registry.registerFunction(explicitDecimal);
}
