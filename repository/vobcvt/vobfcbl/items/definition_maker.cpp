#include "items/definition_maker.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "pictures/decimal_descriptor.h"
#include "pictures/numeric_types.h"
#include "settings/conversion_log.h"
#include "settings/source_text.h"
#include "vobmf/group_def.h"
#include "vobmf/number_def.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBFCBL");

namespace {

std::string withoutPlus(const std::string& literal) {
  return !literal.empty() && literal[0] == '+' ? literal.substr(1) : literal;
}

// The VALUE of a numeric item that became a binary under the older mapping:
// the packed or zoned bytes written as "0x12 0x3c".
std::string decimalImage(VobCblGrpCtx& group, VobCblObjCtx& item) {
  VOB_TRACE_ENTRY(<< "item(" << item.name << ") ");
  vobcbl::ZemCblDecimal decimal(0, 6, 0, 0, 0);
  const int32_t usage = vobCblEffectiveUsage(group, item);
  decimal.type = usage == USAGE_PACKED_DECIMAL || usage == USAGE_COMP_3 ? 1 : 2;
  switch (vobCblEffectiveSign(group, item)) {
    case SIGN_LEADING:
      decimal.signPosition = 1;
      break;
    case SIGN_TRAILING:
      decimal.signPosition = 2;
      break;
    case SIGN_LEADING_SEPARATE:
      decimal.signPosition = 3;
      break;
    case SIGN_TRAILING_SEPARATE:
      decimal.signPosition = 4;
      break;
    default:
      break;
  }
  if (VobCblOptions::instance().packedDefaultAsAscii) decimal.encoding = 1;
  std::string bytes;
  vobcbl::ZemErrorCode rc = decimal.setPattern(item.picture ? item.picture->m_picture.c_str() : "");
  if (!rc.failed()) rc = decimal.validate();
  if (!rc.failed()) rc = decimal.convertToCobol(withoutPlus(item.value->m_value), bytes);
  if (rc.failed()) {
    VobCvtLog::instance().write("Error: Failed to convert default value. " + rc.getString() + "\n",
                                true);
    throw VobCvtError{};
  }
  std::string text;
  for (const char b : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned char>(b));
    if (!text.empty()) text += ' ';
    text += hex;
  }
  if (trc.on(VOB_TRACE_DETAIL)) trc.os(__LINE__) << "Detail - Bin result: " << text << std::flush;
  return text;
}

// Digits of a numeric literal before its point, leading zeros not counted.
int integerDigits(const std::string& literal) {
  int digits = 0;
  bool leading = true;
  for (const char c : literal) {
    if (c == '.' || c == ',') break;
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++digits;
  }
  return digits;
}

// A compiler refuses a VALUE its item cannot hold; stored, it would make
// every use of the record format fail on the default value.
void refuseValueBeyondItem(VobCblObjCtx& item, uint32_t mask) {
  const VobCblValue& value = *item.value;
  if (!item.picture || !item.picture->analyze()) return;
  const VobCblPicProps& props = *item.picture->picProps();
  if (value.m_type == VobCblValue::NUMERIC && (mask & VobCblPicProps::NUMERIC)) {
    // P positions scale the value; the decimal descriptor judges those.
    if (props.get(VobCblPicProps::P) != 0) return;
    const int places = props.get(VobCblPicProps::Digits) - props.get(VobCblPicProps::DigitsAfterV);
    if (integerDigits(value.m_value) > places)
      VobCvtLog::instance().fail("VALUE " + value.m_value + " does not fit the item: " +
                                 std::to_string(places) + " integer digits.");
    return;
  }
  if (value.m_type == VobCblValue::FIGURATIVE) return;
  const int size = item.picture->getSize();
  if (value.units() > size)
    VobCvtLog::instance().fail("VALUE is " + std::to_string(value.units()) +
                               " characters long, longer than the item's " + std::to_string(size) +
                               ".");
}

// The bits of a binary presentation and whether it is signed; 0 bits for
// none.
std::pair<int, bool> binaryBits(const VobNumberDefImpl& number) {
  const auto& presentation = number.binaryPresentation();
  if (!presentation.hasValue()) return {0, false};
  switch (presentation.value()) {
    case VobNumberDefScope::INT16:
      return {16, true};
    case VobNumberDefScope::UINT16:
      return {16, false};
    case VobNumberDefScope::INT32:
      return {32, true};
    case VobNumberDefScope::UINT32:
      return {32, false};
    case VobNumberDefScope::INT64:
      return {64, true};
    case VobNumberDefScope::UINT64:
      return {64, false};
    default:
      return {0, false};
  }
}

// A stored integer as the value it stands for, with its digits after V.
std::string scaledText(uint64_t stored, int fractionDigits) {
  std::string digits = std::to_string(stored);
  if (fractionDigits <= 0) return digits;
  const auto places = static_cast<size_t>(fractionDigits);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  digits.insert(digits.size() - places, 1, '.');
  return digits;
}

// A COMP-5 item holds the whole range of its bytes, and compilers take a
// VALUE anywhere in it (-32768 in a PIC S9(4) COMP-5), but not beyond. The
// value is judged as the item stores it, scaled by the digits after V
// (12.8 in a PIC S9V9 is 128), and an item of 1 or 2 digits takes one
// byte in the compilers' layout though its format holds two.
void refuseValueBeyondBytes(const VobCblObjCtx& item, const VobNumberDefImpl& number) {
  auto [bits, isSigned] = binaryBits(number);
  if (bits == 0) return;
  int fractionDigits = 0;
  if (item.picture && item.picture->analyze()) {
    const VobCblPicProps& props = *item.picture->picProps();
    if (props.get(VobCblPicProps::Digits) <= 2) bits = 8;
    // P positions scale the value the other way; only its integer part is judged.
    if (props.get(VobCblPicProps::P) == 0) fractionDigits = props.get(VobCblPicProps::DigitsAfterV);
  }
  const std::string& literal = item.value->m_value;
  const bool negative = !literal.empty() && literal[0] == '-';
  uint64_t magnitude = 0;
  bool overflow = false;
  const auto shiftIn = [&](int digit) {
    overflow = overflow || __builtin_mul_overflow(magnitude, 10u, &magnitude) ||
               __builtin_add_overflow(magnitude, static_cast<uint64_t>(digit), &magnitude);
  };
  int fraction = -1;  // digits taken after the point; -1 before it
  for (const char c : literal) {
    if (c == '.' || c == ',') {
      fraction = 0;
      continue;
    }
    if (c < '0' || c > '9') continue;
    if (fraction < 0) {
      shiftIn(c - '0');
    } else if (fraction < fractionDigits) {
      shiftIn(c - '0');
      ++fraction;
    }
  }
  for (int i = fraction < 0 ? 0 : fraction; i < fractionDigits; ++i) shiftIn(0);
  const uint64_t top = bits == 64 ? UINT64_MAX : (uint64_t{1} << bits) - 1;
  const uint64_t highest = isSigned ? top >> 1 : top;
  const uint64_t lowest = isSigned ? highest + 1 : 0;  // the magnitude below zero
  if (overflow || magnitude > (negative ? lowest : highest)) {
    const std::string low = isSigned ? "-" + scaledText(lowest, fractionDigits) : "0";
    const std::string bytes = bits == 8 ? "1 byte" : std::to_string(bits / 8) + " bytes";
    VobCvtLog::instance().fail("VALUE " + literal + " does not fit the item: " + bytes + ", " +
                               low + " to " + scaledText(highest, fractionDigits) + ".");
  }
}

void refuseValueItCannotHold(const VobCblGrpCtx& group, VobCblObjCtx& item, uint32_t mask,
                             const VobPrimitiveDefImpl& primitive) {
  const auto* number = dynamic_cast<const VobNumberDefImpl*>(&primitive);
  if (number && item.value->m_type == VobCblValue::NUMERIC &&
      vobCblEffectiveUsage(group, item) == USAGE_COMP_5)
    refuseValueBeyondBytes(item, *number);
  else
    refuseValueBeyondItem(item, mask);
}

void setDefaultValue(VobCblGrpCtx& group, VobCblObjCtx& item, uint32_t mask, VobDataDefImpl& def) {
  VOB_TRACE_ENTRY(<< "item(" << item.name << ") mask(" << mask << ") ");
  VobCvtLog& log = VobCvtLog::instance();
  if (mask & kVobCblGroupMask)
    return log.warning("VALUE keyword is not supported for group items. \n\tVALUE was ignored.");
  if ((mask & VobCblPicProps::NUMERIC) && (mask & VobCblPicProps::EDITED))
    return log.warning(
        "VALUE keyword is not supported for numeric-edited items. \n\tVALUE was ignored.");
  if (mask & VobCblPicProps::DBCS_CHARS)
    return log.warning(
        "VALUE keyword is not supported for DBCS items. \n\tThe keyword was ignored.");
  auto* primitive = dynamic_cast<VobPrimitiveDefImpl*>(&def);
  if (!primitive) return;
  const bool binary = primitive->type() == VobPrimitiveDefScope::TYPE_BINARY;
  std::string image;
  // The older mapping's decimal image refuses a value that does not fit
  // with an error of its own.
  if ((mask & VobCblPicProps::NUMERIC) && binary && VobCblOptions::instance().compat == 300) {
    image = decimalImage(group, item);
  } else if ((mask & VobCblPicProps::NUMERIC) && binary) {
    refuseValueItCannotHold(group, item, mask, *primitive);
    image = withoutPlus(item.value->m_value);
  } else {
    refuseValueItCannotHold(group, item, mask, *primitive);
    image = item.value->getValueImage(item.picture ? item.picture->getSize() : -1);
  }
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Detail - Setting value: " << image << std::flush;
  primitive->setDefaultValue(VobTypeHolder<std::u16string>(vobCblUnicode(image)));
}

}  // namespace

bool vobCblIsNumberByUsage(VobCblGrpCtx& group, VobCblObjCtx& item) {
  const int32_t usage = vobCblEffectiveUsage(group, item);
  return (usage >= USAGE_BINARY && usage <= USAGE_POINTER) || usage == USAGE_PROCEDURE_POINTER ||
         usage == USAGE_OBJECT_REFERENCE;
}

VobCblDefRef vobCblCreateGrp(VobCblGrpCtx&, VobCblObjCtx&) {
  VobCountRef<VobGroupDefImpl> def = new VobGroupDefImpl;
  def->setType(VobGroupDefScope::FIXED_WIDTH);
  return def.get();
}

VobCblDefRef vobCblCreateStr(VobCblGrpCtx& group, VobCblObjCtx& item) {
  VOB_TRACE_ENTRY(<< "item(" << item.name << ") ");
  VobCvtLog& log = VobCvtLog::instance();
  if (!item.picture || !item.picture->analyze()) log.fail("Picture is not specified.");
  const int length = item.picture->getSize();
  const int32_t usage = vobCblEffectiveUsage(group, item);
  // DBCS and national characters take two bytes each, which no single-byte
  // text holds: the bytes are kept as they are, at their true width.
  const bool dbcs = item.picture->picProps()->get(VobCblPicProps::DBCS) != 0;
  if (usage == USAGE_DISPLAY_1 || dbcs) {
    log.warning(
        usage == USAGE_DISPLAY_1
            ? "DISPLAY_1 usage is not supported. \n\tBinary primitive was generated."
            : "DBCS pictures (G, N) are not supported. \n\tBinary primitive was generated.");
    VobCountRef<VobBinaryDefImpl> binary = new VobBinaryDefImpl;
    binary->setWidth(VobRange(2 * length));
    return binary.get();
  }
  if (usage != USAGE_DISPLAY && usage != USAGE_NONE) log.fail("Unknown usage is specified.");
  VobCountRef<VobStringDefImpl> text = new VobStringDefImpl;
  text->setWidth(VobRange(length));
  text->setPad(vobCblPad(' '));
  if (item.justified && trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Detail - Justified" << std::flush;
  text->setJustify(item.justified ? VobPrimitiveDefScope::RIGHT : VobPrimitiveDefScope::LEFT);
  return text.get();
}

VobCblDefRef vobCblCreateDef(VobCblGrpCtx& group, VobCblObjCtx& item) {
  VOB_TRACE_ENTRY(<< "item(" << item.name << ") ");
  // A width held short of what the picture says would shift every field
  // after it.
  if (item.picture && item.picture->analyze()) {
    const std::string pic = "PICTURE " + item.picture->text();
    if (item.picture->countAboveLimit())
      VobCvtLog::instance().fail(pic + " has a repetition count above the limit of " +
                                 std::to_string(kVobCblMaxRepeat) + ".");
    if (item.picture->sizeAboveLimit())
      VobCvtLog::instance().fail(pic + " is wider than " + std::to_string(INT_MAX) +
                                 " characters.");
    // Only S, V and P positions: a field of no bytes, which no record holds.
    if (item.picture->getSize() == 0)
      VobCvtLog::instance().fail(pic + " has no character positions.");
  }
  uint32_t mask = item.typeMask;
  if (mask == 0 && item.picture) mask = static_cast<uint32_t>(item.picture->getType());
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Detail - Kind bits: " << mask
                     << " usage: " << vobCblEffectiveUsage(group, item) << std::flush;
  VobCblDefRef def;
  if (mask & kVobCblGroupMask)
    def = vobCblCreateGrp(group, item);
  else if (mask & (VobCblPicProps::ALPHABETIC | VobCblPicProps::ALPHANUMERIC))
    def = vobCblCreateStr(group, item);
  else if ((mask & VobCblPicProps::NUMERIC) || vobCblIsNumberByUsage(group, item))
    def = vobCblCreateNumber(group, item).get();
  else
    VobCvtLog::instance().fail("Invalid Cobol item or unknown datatype.");
  if (item.value && item.value->m_type != VobCblValue::NONE)
    setDefaultValue(group, item, mask, *def);
  return def;
}
