/*
 * Picks and builds the primitive definition of a numeric item. vobCblCreateNumber looks at usage
 * first: binary and packed usages go to vobCblCreateBinNum, while display items are sorted by
 * their picture into plain strings, external floats, edited numbers or zoned numbers. A compat
 * option of 300 selects an older mapping, in which zoned and packed decimals become text numbers
 * or raw binary fields. A form that cannot be mapped gets a warning and a string or binary of the
 * same width, whereas log.fail ends the conversion, and code after it relies on that.
 */
#include "pictures/numeric_types.h"

#include <string>

#include "settings/conversion_log.h"
#include "vobmf/syntax_object.h"

namespace {

using Props = VobCblPicProps;
using NumScope = VobNumberDefScope;

constexpr const char* kNoPicture = "Picture is not specified.";

// Gives 0 for a null or empty picture, so callers can read a property without testing first.
// analyze() has to run before picProps(), which is null until then.
int prop(VobCblPicture* picture, Props::Key key) {
  return picture && picture->analyze() ? picture->picProps()->get(key) : 0;
}

// The substitute for items whose number format is not expressed: it carries a width and nothing
// about the value.
VobCblPrimitiveRef makeBinary(int width) {
  VobCountRef<VobBinaryDefImpl> binary = new VobBinaryDefImpl;
  binary->setWidth(VobRange(width));
  return binary.get();
}

// Binary numbers carry their byte order: COBOL stores BINARY, COMP and
// COMP-4 big-endian whatever the machine; native items are little-endian
// on this platform.
void setByteOrder(VobNumberDefImpl& number, VobByteOrder::Type order) {
  number.setByteOrder(VobTypeHolder<VobByteOrder>(VobByteOrder(order)));
}

// Sets no width, since the presentation itself implies it.
VobCblPrimitiveRef makeBinaryNumber(NumScope::BinaryPresentation presentation,
                                    VobByteOrder::Type order) {
  VobCountRef<VobNumberDefImpl> number = new VobNumberDefImpl;
  number->setBinaryPresentation(VobTypeHolder<NumScope::BinaryPresentation>(presentation));
  setByteOrder(*number, order);
  return number.get();
}

// The limits are the digits that surely fit: 9999 fits 16 bits, 999999999 fits 32 bits and 18
// nines fit 64 bits, signed or not. The caller has already refused sizes outside 1 to 18.
NumScope::BinaryPresentation integerBySize(int size, bool isSigned) {
  if (size <= 4) return isSigned ? NumScope::INT16 : NumScope::UINT16;
  if (size <= 9) return isSigned ? NumScope::INT32 : NumScope::UINT32;
  return isSigned ? NumScope::INT64 : NumScope::UINT64;
}

// The repository refuses a packed or zoned definition of more decimal
// places than it holds (COBOL allows 38 digits): refused here, at the
// item, rather than stored unusable.
void checkDecimalPlaces(const VobNumberDefImpl& number) {
  // vobCblCheckPointLoc leaves a location of zero unset, so a missing value is read as 0 here.
  const int32_t location = number.pointLocation().hasValue() ? number.pointLocation().value() : 0;
  if (VobNumberDefImpl::decimalPlaces(number.numberOfDigits().value(), location) >
      VobNumberDefImpl::kMaxDecimalPlaces)
    VobCvtLog::instance().fail("Packed or zoned number should have at most " +
                               std::to_string(VobNumberDefImpl::kMaxDecimalPlaces) +
                               " digits, P positions included.");
}

// Gives the sign position code of the number definition. An explicit SIGN clause decides alone;
// without one, an S in the picture means a sign held in the last digit, and no S means unsigned.
int32_t zonedSignPosition(int32_t sign, int sCount) {
  switch (sign) {
    case SIGN_LEADING:
      return 1;
    case SIGN_TRAILING:
      return 2;
    case SIGN_LEADING_SEPARATE:
      return 3;
    case SIGN_TRAILING_SEPARATE:
      return 4;
    case SIGN_NONE:
      return sCount > 0 ? 2 : 0;
    default:
      return 0;
  }
}

}  // namespace

// The cast through unsigned char keeps a character above 127 from being sign-extended: where char
// is signed, 0xA0 would otherwise become 0xFFA0.
VobSyntaxObject vobCblPad(char c) {
  return VobSyntaxObject(
      VobSyntaxObjectImpl(std::u16string(1, static_cast<char16_t>(static_cast<unsigned char>(c))),
                          VobSyntaxObjectScope::CHARACTER));
}

VobCblPrimitiveRef vobCblMakeString(int width, char pad) {
  VobCountRef<VobStringDefImpl> text = new VobStringDefImpl;
  text->setWidth(VobRange(width));
  text->setPad(vobCblPad(pad));
  text->setJustify(VobPrimitiveDefScope::RIGHT);
  return text.get();
}

void vobCblCheckPointLoc(VobCblPicProps* picProps, VobNumberDefImpl& number) {
  if (!picProps) return;
  const int afterV = picProps->get(Props::DigitsAfterV);
  const int p = picProps->get(Props::P);
  // P positions scale the value: leading ones (the digits then lie after
  // the point) move the point left past them, trailing ones stand for
  // zeros after the digits, a point location below zero. The older
  // mapping ignores them and says so.
  int point = afterV;
  // "PP99" has afterV 2 and P 2, so the point moves to 4 and the digits 12 mean .0012. "99PP" has
  // afterV 0, so the location is -2 and 12 means 1200.
  if (p != 0 && VobCblOptions::instance().compat != 300) point = afterV != 0 ? afterV + p : -p;
  if (point != 0) number.setPointLocation(point);
}

VobCblPrimitiveRef vobCblCreateNumber(VobCblGrpCtx& group, VobCblObjCtx& item) {
  VobCblPicture* picture = item.picture.get();
  const bool hasPicture = picture && picture->analyze();
  const int32_t usage = vobCblEffectiveUsage(group, item);
  const int32_t sign = vobCblEffectiveSign(group, item);
  const VobCblOptions& options = VobCblOptions::instance();
  VobCvtLog& log = VobCvtLog::instance();
  if (hasPicture && options.compat == 300 && prop(picture, Props::P) != 0)
    log.warning("The picture contains P symbols. \n\tP symbols were ignored.");
  int length = hasPicture ? picture->getSize() : 0;
  // SIZE does not count the S, so a separate sign needs one more position: "S9(3)" takes 4.
  if (hasPicture && (sign == SIGN_LEADING_SEPARATE || sign == SIGN_TRAILING_SEPARATE)) ++length;

  if (usage == USAGE_DISPLAY_1) {
    if (!hasPicture) log.fail(kNoPicture);
    log.warning("DISPLAY_1 usage is not supported. \n\tBinary primitive was generated.");
    // Each character takes two bytes.
    return makeBinary(2 * length);
  }
  // Comes before the picture check because some of these usages, such as COMP-1 or POINTER, need
  // no picture; vobCblCreateBinNum checks it where it is needed. It also keeps the textNumbers
  // option from touching binary items.
  if (usage != USAGE_NONE && usage != USAGE_DISPLAY) return vobCblCreateBinNum(group, item);
  if (!hasPicture) log.fail(kNoPicture);
  if (options.textNumbers) return vobCblMakeString(length, ' ');
  // Digits counts the 9s alone, so a picture like "ZZZ" ends here while "ZZ9" goes on.
  if ((options.compat == 300 && item.blankWhenZero) || prop(picture, Props::Digits) == 0) {
    log.warning(
        "BLANK WHEN ZERO keyword or the picture \n\twithout 9 is not supported. String primitive "
        "was generated.");
    return vobCblMakeString(length, ' ');
  }
  // Has to come before the EDITED test: the sign and point of "+9.99E+99" mark it as edited too,
  // and it would be translated as an edited number.
  if (prop(picture, Props::E) != 0) return vobCblCreateTextExtrFloat(group, item);
  if (picture->getType() & Props::EDITED) return vobCblCreateTextNumEdited(group, item);
  return vobCblCreateTextNum(group, item);
}

VobCblPrimitiveRef vobCblCreateTextNum(VobCblGrpCtx& group, VobCblObjCtx& item) {
  VobCblPicture* picture = item.picture.get();
  const int size = prop(picture, Props::SIZE);
  const int sCount = prop(picture, Props::S);
  const int afterV = prop(picture, Props::DigitsAfterV);
  const int32_t sign = vobCblEffectiveSign(group, item);
  VobCountRef<VobNumberDefImpl> number;
  // The newer mapping describes the zoned field by digits, sign position and point, and sets no
  // width or pattern.
  if (VobCblOptions::instance().compat != 300) {
    number = new VobNumberDefImpl;
    number->setTextPresentation(NumScope::ZONED_DECIMAL);
    number->setNumberOfDigits(prop(picture, Props::Digits));
    number->setSignPosition(zonedSignPosition(sign, sCount));
    if (item.blankWhenZero) number->setBlankWhenZero(true);
    vobCblCheckPointLoc(picture ? picture->picProps() : nullptr, *number);
    checkDecimalPlaces(*number);
    return number.get();
  }
  // A sign held inside a digit has no place of its own that a text pattern could show, so under
  // the older mapping the bytes are passed on as binary.
  if (sign == SIGN_LEADING || sign == SIGN_TRAILING || (sign == SIGN_NONE && sCount > 0)) {
    VobCvtLog::instance().warning(
        "The number contains inner sign. \n\tBinary primitive was generated.");
    return makeBinary(size);
  }
  number = new VobNumberDefImpl;
  number->setJustify(VobPrimitiveDefScope::RIGHT);
  if (sign == SIGN_LEADING_SEPARATE) {
    number->setTextPattern(u"+0;-0");
    // The separate sign is a character beside the digits: "S9(3)" has size 3 and gets width 4.
    number->setWidth(VobRange(size + 1));
  } else if (sign == SIGN_TRAILING_SEPARATE) {
    number->setTextPattern(u"0+;0-");
    number->setWidth(VobRange(size + 1));
  } else {
    number->setTextPattern(u"0;0");
    number->setWidth(VobRange(size));
  }
  if (afterV != 0) {
    number->setTextPresentation(NumScope::DECIMAL_IMPLICIT);
    number->setPointLocation(afterV);
  } else {
    number->setTextPresentation(NumScope::INTEGER);
  }
  return number.get();
}

VobCblPrimitiveRef vobCblCreateBinNum(VobCblGrpCtx& group, VobCblObjCtx& item) {
  VobCblPicture* picture = item.picture.get();
  const bool hasPicture = picture && picture->analyze();
  const int32_t usage = vobCblEffectiveUsage(group, item);
  const bool compat300 = VobCblOptions::instance().compat == 300;
  VobCvtLog& log = VobCvtLog::instance();
  const bool packed = usage == USAGE_PACKED_DECIMAL || usage == USAGE_COMP_3;
  // Packed items of the newer mapping keep their point through vobCblCheckPointLoc; for all others
  // the digits after V are stored as part of a whole number, and this warns of it.
  if (prop(picture, Props::DigitsAfterV) != 0 && (compat300 || !packed))
    log.warning("The binary number is implicit decimal. \n\tThe V symbol is ignored.");
  switch (usage) {
    case USAGE_BINARY:
    case USAGE_COMP:
    case USAGE_COMP_4:
    case USAGE_COMP_5: {
      if (!hasPicture) log.fail(kNoPicture);
      const int size = picture->getSize();
      // No binary presentation holds more than 18 digits; a definition
      // without one would have no width at all.
      if (size < 1 || size > 18) log.fail("Binary number should have from 1 to 18 digits.");
      return makeBinaryNumber(integerBySize(size, prop(picture, Props::S) > 0),
                              usage == USAGE_COMP_5 ? VobByteOrder::LITTLE_ENDIAN_ORDER
                                                    : VobByteOrder::BIG_ENDIAN_ORDER);
    }
    case USAGE_PACKED_DECIMAL:
    case USAGE_COMP_3: {
      if (!hasPicture) log.fail(kNoPicture);
      if (compat300) {
        log.warning("Packed decimal is not supported. \n\tBinary primitive was generated.");
        // Two digits share a byte and the sign takes a half-byte: 5 digits give 5 / 2 + 1 = 3
        // bytes, and 4 digits also give 3, with one half-byte unused.
        return makeBinary(picture->getSize() / 2 + 1);
      }
      VobCountRef<VobNumberDefImpl> number = new VobNumberDefImpl;
      number->setBinaryPresentation(
          VobTypeHolder<NumScope::BinaryPresentation>(NumScope::PACKED_DECIMAL));
      number->setNumberOfDigits(prop(picture, Props::Digits));
      // Without S the sign half-byte is F; the record engine writes it so.
      if (prop(picture, Props::S) == 0) number->setSignPosition(0);
      vobCblCheckPointLoc(picture->picProps(), *number);
      checkDecimalPlaces(*number);
      return number.get();
    }
    // From here on the usage alone fixes the format, so a missing picture is no error.
    case USAGE_COMP_1:
      return makeBinaryNumber(NumScope::FLOAT, VobByteOrder::LITTLE_ENDIAN_ORDER);
    case USAGE_COMP_2:
      return makeBinaryNumber(NumScope::DOUBLE, VobByteOrder::LITTLE_ENDIAN_ORDER);
    case USAGE_INDEX:
      return makeBinaryNumber(NumScope::UINT32, VobByteOrder::LITTLE_ENDIAN_ORDER);
    // Addresses take eight bytes on this 64-bit platform.
    case USAGE_POINTER:
    case USAGE_OBJECT_REFERENCE:
    case USAGE_PROCEDURE_POINTER:
      return makeBinaryNumber(NumScope::UINT64, VobByteOrder::LITTLE_ENDIAN_ORDER);
    default:
      // This must not return: no value follows the switch.
      log.fail("Unknown usage is specified.");
  }
}

VobCblPrimitiveRef vobCblCreateTextExtrFloat(VobCblGrpCtx&, VobCblObjCtx& item) {
  const int size = prop(item.picture.get(), Props::SIZE);
  // The limit is on the whole text, with sign, point, E and exponent: "+9.9E+99" has size 8 and is
  // kept as a number.
  if (size < 7) {
    VobCvtLog::instance().warning(
        "External floating-point items less tha 7 symbols are not supported. \n\tString "
        "primitive was generated.");
    return vobCblMakeString(size, ' ');
  }
  VobCountRef<VobNumberDefImpl> number = new VobNumberDefImpl;
  number->setJustify(VobPrimitiveDefScope::RIGHT);
  number->setPad(vobCblPad(' '));
  number->setTextPresentation(NumScope::SCIENTIFIC);
  number->setWidth(VobRange(size));
  return number.get();
}
