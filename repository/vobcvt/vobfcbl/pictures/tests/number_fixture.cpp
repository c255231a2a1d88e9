/*
 * Runs one conversion for a test and reduces the result to text that can be compared. createNumber
 * fills a group and an item, calls the given creation function while stderr is captured, and
 * passes the definition to describeDefinition. Expected strings in the tests depend on the exact
 * order and spelling used here, so a change to either breaks them.
 */
#include "pictures/tests/number_fixture.h"

#include <sstream>

#include "settings/conversion_log.h"
#include "vobutil/text_conversion.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

std::string narrow(const std::u16string& text) {
  return vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), false);
}

// The value of binaryPresentation() is the index, so the names must stay in the order of that
// enumeration; kTextNames depends on textPresentation() in the same way.
const char* const kBinaryNames[] = {"UINT8",  "INT8",  "UINT16", "INT16",  "UINT32",        "INT32",
                                    "UINT64", "INT64", "FLOAT",  "DOUBLE", "PACKED_DECIMAL"};
const char* const kTextNames[] = {"INTEGER", "DECIMAL_IMPLICIT", "DECIMAL_EXPLICIT", "SCIENTIFIC",
                                  "ZONED_DECIMAL"};

}  // namespace

// A property without a value prints nothing, so an expected line also states which properties must
// be unset.
std::string describeDefinition(VobPrimitiveDefImpl& def) {
  std::ostringstream os;
  if (auto* number = dynamic_cast<VobNumberDefImpl*>(&def)) {
    if (number->isBinaryFormat())
      os << kBinaryNames[number->binaryPresentation().value()];
    else
      os << kTextNames[number->textPresentation().value()];
    if (number->textPattern().hasValue())
      os << " pattern '" << narrow(number->textPattern().value()) << "'";
    if (number->numberOfDigits().hasValue()) os << " digits " << number->numberOfDigits().value();
    if (number->pointLocation().hasValue()) os << " point " << number->pointLocation().value();
    if (number->signPosition().hasValue()) os << " sign " << number->signPosition().value();
    if (number->blankWhenZero().hasValue()) os << " bwz " << number->blankWhenZero().value();
    if (number->decimalPoint().hasValue())
      os << " dp '" << char(number->decimalPoint().value()) << "'";
    if (number->groupSeparator().hasValue())
      os << " gs '" << char(number->groupSeparator().value()) << "'";
    if (number->byteOrder().hasValue()) os << " order " << number->byteOrder().value().print();
  } else if (dynamic_cast<VobStringDefImpl*>(&def)) {
    os << "string";
  } else {
    os << "binary";
  }
  const auto& width = def.width().value();
  os << " width " << width.lbound();
  if (def.pad().hasValue()) {
    VobRc rc;
    os << " pad '" << char(def.padToUChar(rc)) << "'";
  }
  // Other justifications are left out of the line, which is why the binary shapes end at their
  // width.
  if (def.justify().value() == VobPrimitiveDefScope::RIGHT) os << " right 1";
  return os.str();
}

NumberOutcome createNumber(const char* picture, int32_t usage, int32_t sign, bool blankWhenZero,
                           int32_t groupUsage,
                           VobCblPrimitiveRef (*create)(VobCblGrpCtx&, VobCblObjCtx&)) {
  VobCblGrpCtx group;
  group.usage = groupUsage;
  VobCblObjCtx item;
  // A null picture leaves the item without one, as usages like COMP-1 need.
  if (picture) item.setPicture(new VobCblPicture(picture));
  item.usage = usage;
  item.sign = sign;
  item.blankWhenZero = blankWhenZero;
  NumberOutcome outcome;
  // Messages count from here on. The catch below turns a VobCvtError into the shape "error", so
  // the capture is still closed and the message logged before the throw can be checked.
  CaptureStderr();
  try {
    VobCblPrimitiveRef def = create(group, item);
    outcome.shape = describeDefinition(*def);
  } catch (const VobCvtError&) {
    outcome.shape = "error";
  }
  outcome.log = GetCapturedStderr();
  return outcome;
}
