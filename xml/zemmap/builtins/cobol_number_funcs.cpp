/*
 * Converts numbers to and from COBOL decimal bytes in two stages. At binding, getCallable reads
 * the pattern and the optional sign position into a descriptor, checks it and copies it into a new
 * call object; at run time that object's invoke only converts the first argument, in the direction
 * fixed at binding. Faults in the pattern or sign position are therefore reported at binding, as
 * ZEMRC_INVALID_MAP, while values that cannot be converted give ZEMRC_MAP_ERROR during the run.
 * The four registered functions share one class and differ in name, signature and kind.
 */
#include "builtins/cobol_number_funcs.h"

#include <string>

#include "builtins/routine_args.h"
#include "functions/registry.h"
#include "machine/vm.h"
#include "vobutil/insert.h"
#include "zemdata/binary_value.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemutil/return_codes.h"

namespace {
// The flag asks for a literal, because getCallable needs the text before any call runs; a text
// computed during the run would come too late.
constexpr ZemMpFuncParam kLiteralText{ZEMDC_STRING, ZEMMP_PARAM_LITERAL_TO_BIND};
constexpr ZemMpFuncSignature kPackedToNumber{
    2, 2, ZEMDC_NUMBER, {{ZEMDC_BINARY, 0}, kLiteralText}, 0};
constexpr ZemMpFuncSignature kNumberToPacked{
    2, 2, ZEMDC_BINARY, {{ZEMDC_DECIMAL, 0}, kLiteralText}, 0};
// Only the zoned forms take a third argument, the sign position; the packed forms stop at two, so
// their descriptor keeps its own sign setting.
constexpr ZemMpFuncSignature kZonedToNumber{
    2, 3, ZEMDC_NUMBER, {{ZEMDC_BINARY, 0}, kLiteralText, kLiteralText}, 0};
constexpr ZemMpFuncSignature kNumberToZoned{
    2, 3, ZEMDC_BINARY, {{ZEMDC_DECIMAL, 0}, kLiteralText, kLiteralText}, 0};

// The argument's text in the native code page (a literal at compile time
// is not converted yet).
std::string nativeText(VobRc& rc, const ZemDcObjectRef& value) {
  const ZemDcRef<ZemDcString> text(rc, value, ZemDcOptions::NO_TO_STRING);
  // No text gives an empty string, also after a failed conversion, so callers test rc before they
  // use the result.
  return text ? text->getString().toString() : std::string();
}

// On false, sign is left as the caller set it.
bool signPositionOf(const std::string& name, ZemCblDecimal::Sign& sign) {
  static const struct {
    const char* name;
    ZemCblDecimal::Sign sign;
  } kPositions[] = {{"SIGN_NONE", ZemCblDecimal::SIGN_NONE},
                    {"SIGN_LEADING", ZemCblDecimal::SIGN_LEADING},
                    {"SIGN_TRAILING", ZemCblDecimal::SIGN_TRAILING},
                    {"SIGN_LEADING_SEPARATE", ZemCblDecimal::SIGN_LEADING_SEPARATE},
                    {"SIGN_TRAILING_SEPARATE", ZemCblDecimal::SIGN_TRAILING_SEPARATE}};
  for (const auto& entry : kPositions) {
    if (name == entry.name) {
      sign = entry.sign;
      return true;
    }
  }
  return false;
}
}  // namespace

ZemMpCallableRef ZemMpCblNumFunc::getCallable(VobRc& rc, ZemMpCallInfo& info) {
  ZemCblDecimal descriptor;
  const std::string pattern = nativeText(rc, info.values[1]);
  if (rc.isError()) return ZemMpCallableRef();
  const ZemErrorCode patternError = descriptor.setPattern(pattern.c_str());
  if (patternError.isError()) {
    rc.setRc(ZEMRC_INVALID_MAP, VobInsert::subst("Invalid pattern '%s'.", VobTextInsert(pattern)) +
                                    " " + patternError.getString());
    return ZemMpCallableRef();
  }
  // Without this argument setSign is not called and the descriptor's initial sign rule stays in
  // force.
  if (info.count > 2) {
    const std::string position = nativeText(rc, info.values[2]);
    if (rc.isError()) return ZemMpCallableRef();
    ZemCblDecimal::Sign sign = ZemCblDecimal::SIGN_DEFAULT;
    if (!signPositionOf(position, sign)) {
      rc.setRc(ZEMRC_INVALID_MAP,
               VobInsert::subst("Invalid signPosition constant: '%s'.", VobTextInsert(position)));
      return ZemMpCallableRef();
    }
    descriptor.setSign(sign);
  }
  const bool zoned = kind_ == NUMBER_TO_ZONED || kind_ == ZONED_TO_NUMBER;
  descriptor.setType(zoned ? ZemCblDecimal::TYPE_ZONED : ZemCblDecimal::TYPE_PACKED);
  // Checked last, since the pattern, sign and type must all be in place before their combination
  // can be judged.
  const ZemErrorCode invalid = descriptor.validate();
  if (invalid.isError()) {
    rc.setRc(ZEMRC_INVALID_MAP, invalid.getString());
    return ZemMpCallableRef();
  }
  const bool toCobol = kind_ == NUMBER_TO_ZONED || kind_ == NUMBER_TO_PACKED;
  return ZemMpCallableRef(new ZemMpCblNumCall(descriptor, toCobol));
}

ZemDcObjectRef ZemMpCblNumCall::invoke(VobRc& rc, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  return toCobol_ ? toCobol(rc, vm, args) : fromCobol(rc, vm, args);
}

ZemDcObjectRef ZemMpCblNumCall::toCobol(VobRc& rc, ZemMpVm& vm, ZemDcObjectRef* args) const {
  // Both directions pass the number as text, the form the descriptor takes and gives.
  const std::string number = zemMpArg<ZemDcDecimal>(args, 0).getDecimal().toString();
  std::string bytes;
  const ZemErrorCode error = descriptor_.convertToCobol(number, bytes);
  if (error.isError()) {
    rc.setRc(ZEMRC_MAP_ERROR, error.getString());
    return ZemDcObjectRef();
  }
  ZemDcRef<ZemDcBinary> result = zemDcCreate<ZemDcBinary>(vm.getHeap());
  result->setData(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return result;
}

ZemDcObjectRef ZemMpCblNumCall::fromCobol(VobRc& rc, ZemMpVm& vm, ZemDcObjectRef* args) const {
  const ZemDcBinary& data = zemMpArg<ZemDcBinary>(args, 0);
  // The length is given explicitly because packed data can contain zero bytes: a C string would
  // end at the first byte of 00 12 3C.
  const std::string bytes(reinterpret_cast<const char*>(data.getData()), data.getDataLen());
  std::string number;
  const ZemErrorCode error = descriptor_.convertFromCobol(bytes, number);
  if (error.isError()) {
    rc.setRc(ZEMRC_MAP_ERROR, error.getString());
    return ZemDcObjectRef();
  }
  ZemDcRef<ZemDcNumber> value =
      ZemDcNumber::fromString(rc, vm.getHeap(), VobUniString(number.c_str()), 0);
  if (rc.isError()) return ZemDcObjectRef();
  return value;
}

void zemMpRegisterCobolNumberFuncs(ZemMpFuncRegistry& registry) {
  // Static objects outlive this call, so the references handed to the registry stay valid
  // afterwards.
  static ZemMpCblNumFunc packedToNumber("packedToNumber", kPackedToNumber,
                                        ZemMpCblNumFunc::PACKED_TO_NUMBER);
  static ZemMpCblNumFunc numberToPacked("numberToPacked", kNumberToPacked,
                                        ZemMpCblNumFunc::NUMBER_TO_PACKED);
  static ZemMpCblNumFunc zonedToNumber("zonedToNumber", kZonedToNumber,
                                       ZemMpCblNumFunc::ZONED_TO_NUMBER);
  static ZemMpCblNumFunc numberToZoned("numberToZoned", kNumberToZoned,
                                       ZemMpCblNumFunc::NUMBER_TO_ZONED);
  for (ZemMpCblNumFunc* function :
       {&packedToNumber, &numberToPacked, &zonedToNumber, &numberToZoned}) {
    registry.registerFunction(*function);
  }
}
