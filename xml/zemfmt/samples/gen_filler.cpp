/*
 * Fills a tree of data fields with sample values by sending a visitor to the definition of each
 * field. A value listed in the definition's restriction is preferred; otherwise one is made up to
 * suit the type and width. Groups are walked recursively with a new filler for each child or array
 * element. All these fillers share one counter by reference, which makes numbers, binaries and
 * strings vary from field to field. A value that a field refuses raises an error instead of
 * leaving a gap.
 */
#include "zemfmt/gen_filler.h"

#include <algorithm>
#include <string>

#include "vobmf/group_def.h"
#include "vobmf/number_def.h"
#include "vobmf/primitive_def.h"
#include "zemdata/binary_value.h"
#include "zemdata/date_time.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemfmt/cardinality.h"
#include "zemfmt/raw_array.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_primitive.h"
#include "zemfmt/raw_primitive_item.h"
#include "zempatt/number_pattern.h"
#include "zemutil/binary_converter.h"
#include "zemutil/error_raise.h"

namespace {

constexpr const char* kFile = "zemfmt/zemgen";
constexpr int32_t kSampleBytes = 10;
constexpr int32_t kSampleOccurrences = 3;

template <typename Value, typename N>
ZemDcObjectRef number(N n) {
  return ZemDcObjectRef(zemDcCreate<Value>(VobFastHeapRef(), n).get());
}

// The fraction digits of a number that holds no integer digit, or 0: a
// decimal whose digits all lie after the point (V99, VPP99), a pattern
// whose width leaves none beside the point and fraction (".00" of .99).
int32_t fractionOnlyDigits(const VobNumberDef& def) {
  if (def.numberOfDigits().hasValue() && def.pointLocation().hasValue()) {
    const int32_t digits = def.numberOfDigits().value();
    const int32_t point = def.pointLocation().value();
    // Two digits with the point at 2 give 2, and two digits with the point at 4 give 4. Three
    // digits with the point at 2 still have an integer digit, so the answer is 0.
    return digits > 0 && point >= digits ? point : 0;
  }
  if (!def.textPattern().hasValue() || !def.width().hasValue()) return 0;
  VobRc rc;
  ZemNumberPattern pattern;
  pattern.init(rc, def);
  const ZemNumberSubpattern& positive = pattern.positive;
  // For ".00" in a width of 3, taking off the point and two fraction digits leaves 0, so no
  // integer digit fits and 2 is returned. A width of 4 leaves room for one, and the ordinary
  // sample will do. A pattern that failed to parse is treated as having room.
  const bool noInteger = !rc.isError() && positive.hasPoint != 0 && positive.minFractionChars > 0 &&
                         positive.maxDigits - 1 - positive.minFractionChars < 1;
  return noInteger ? positive.minFractionChars : 0;
}

// A number that holds no 1: its sample is one unit of its last digit
// (0.01, 0.0001).
ZemDcObjectRef decimalSample(const VobNumberDef& def) {
  const int32_t point = fractionOnlyDigits(def);
  // The empty reference tells visitNumber to use its default of 1.
  if (point <= 0) return {};
  // Point 2 needs one zero and gives "0.01"; point 4 needs three and gives "0.0001".
  std::string text = "0." + std::string(static_cast<size_t>(point - 1), '0') + "1";
  VobRc rc;
  const ZemDcRef<ZemDcDecimal> value =
      ZemDcDecimal::fromString(rc, VobFastHeapRef(), VobUniString(text.c_str()), 0);
  if (rc.isError()) zemThrowCheck("rc.isOk()", __LINE__, kFile);
  return ZemDcObjectRef(value.get());
}

// The bytes of a text-presented binary: the largest count whose encoded
// text fits the width, found in at most ten steps.
int32_t textByteCount(const VobBinaryDef& def, int32_t lower, int32_t upper) {
  const auto& impl = def.binaryImpl();
  const int32_t line = impl.maxLineLength().hasValue() ? impl.maxLineLength().value() : 0;
  // The value is not read when it carries an error; -1 matches neither presentation and so ends in
  // the check below.
  int32_t presentation = def.textPresentation().hasError() ? -1 : def.textPresentation().value();
  if (presentation != VobBinaryDefScope::HEX && presentation != VobBinaryDefScope::BASE64)
    zemThrowCheck("0", __LINE__, kFile);
  const bool hex = presentation == VobBinaryDefScope::HEX;
  // Takes two characters per line end off the minimum width before converting it to bytes: with
  // lines of 76, a minimum of 100 holds 100 / 78 = 1 line end, which leaves 98 characters.
  const int32_t chars = line != 0 ? lower - 2 * (lower / (line + 2)) : lower;
  int32_t count = lower == 0 ? kSampleBytes
                             : (hex ? ZemBinaryConverter::hexMaxLenDecoded(chars)
                                    : ZemBinaryConverter::base64MaxLenDecoded(chars));
  // Without a minimum the count only shrinks until the text fits. With one it also grows while the
  // text is too short. The limit on rounds matters when no count fits: in hex without line ends, 2
  // bytes make 4 characters and 3 make 6, so a width of exactly 5 would swing between them for
  // ever.
  for (int round = 0; round < 10 && count > 0; ++round) {
    const int32_t encoded = hex ? ZemBinaryConverter::hexLenEncoded(count, line)
                                : ZemBinaryConverter::base64LenEncoded(count, line);
    if (lower == 0) {
      if (encoded <= upper) break;
      --count;
    } else if (encoded >= lower) {
      if (encoded <= upper) break;
      --count;
    } else {
      ++count;
    }
  }
  return std::max(count, 0);
}

}  // namespace

// The counter is kept by reference, so the caller's variable must outlive the filler and holds the
// advanced value afterwards.
ZemGenFiller::ZemGenFiller(const ZemDcRef<ZemDcField>& field, uint32_t& counter)
    : counter_(counter), field_(field) {}

ZemGenFiller::ZemGenFiller(const ZemGenFiller& other)
    : VobVisitor(), counter_(other.counter_), field_(other.field_) {}

ZemGenFiller::~ZemGenFiller() = default;

void ZemGenFiller::visitDef(const VobDataDef*) { throw ZemGenError("Internal error"); }

void ZemGenFiller::set(const ZemDcObjectRef& value) {
  VobRc rc;
  field_->set(rc, value, 0);
  if (rc.isError()) zemThrowCheck("rc.isOk()", __LINE__, kFile);
}

// Returns true once the first listed value has been set; the callers then stop at once, without
// advancing the counter.
bool ZemGenFiller::setFirstListedValue(const VobPrimitiveDef& def) {
  const VobRestriction::List& list = def.restriction().list();
  if (list.empty()) return false;
  VobRc rc;
  const ZemDcRef<ZemDcValue> value =
      ZemDcRawPrimitive::createStringFromLDAP(rc, VobFastHeapRef(), list.front().data());
  if (rc.isError()) zemThrowCheck("rc.isOk()", __LINE__, kFile);
  set(ZemDcObjectRef(value.get()));
  return true;
}

void ZemGenFiller::visitNumber(const VobNumberDef* def) {
  if (setFirstListedValue(*def)) return;
  const uint32_t c = counter_;
  ZemDcObjectRef value = decimalSample(*def);
  if (!value) value = number<ZemDcUInt8>(static_cast<uint8_t>(1));
  // A binary format replaces the sample chosen so far, including a decimal one, by a value of its
  // presentation; an unlisted presentation keeps it.
  if (ZemRawPrimitive::isBinaryFormat(*def) && def->binaryPresentation().hasValue()) {
    using N = VobNumberDefScope;
    switch (def->binaryPresentation().value()) {
      case N::UINT8:
        // The remainder keeps the sample within the type however far the counter has run: 300
        // gives 45 here and -46 for INT8.
        value = number<ZemDcUInt8>(static_cast<uint8_t>(c % 255));
        break;
      case N::INT8:
        value = number<ZemDcInt8>(static_cast<int8_t>(-static_cast<int32_t>(c % 127)));
        break;
      case N::UINT16:
        // The offset makes even the first sample need a full byte or more: counter 0 gives 255,
        // and -127 in the signed case below.
        value = number<ZemDcUInt16>(static_cast<uint16_t>((c + 255) % 65535));
        break;
      case N::INT16:
        value = number<ZemDcInt16>(static_cast<int16_t>(-static_cast<int32_t>((c + 127) % 32767)));
        break;
      case N::UINT32:
      case N::UINT64:
        value = number<ZemDcUInt32>(static_cast<uint32_t>(c + 32767));
        break;
      case N::INT32:
      case N::INT64:
      case N::FLOAT:
      case N::DOUBLE:
        // Shared by the wide signed and floating types; a counter of 5 gives -32772, which no
        // longer fits in 16 bits.
        value = number<ZemDcInt32>(static_cast<int32_t>(-32767 - static_cast<int64_t>(c)));
        break;
      default:
        break;
    }
  }
  set(value);
  ++counter_;
}

// The value type of the field picks date, time or both. The sample is fixed, so the counter is
// neither used nor advanced.
void ZemGenFiller::visitDateTime(const VobDateTimeDef* def) {
  if (setFirstListedValue(*def)) return;
  auto* primitive = static_cast<ZemDcRawPrimitive*>(field_->cast(ZEMDC_RAWPRIMITIVE));
  // A field that is no raw primitive has no value type to ask for and gets a full date and time.
  const ZemDcTypeId type = primitive ? primitive->getValueType() : ZEMDC_DATETIME;
  ZemDcGComponents components;
  ZemDcTypeId id = ZEMDC_DATETIME;
  if (type == ZEMDC_DATE) {
    components = ZemDcGComponents::of(2001, 2, 3);
    id = ZEMDC_DATE;
  } else if (type == ZEMDC_TIME) {
    components = ZemDcGComponents::of(0, 0, 0, 1, 2, 3, 999000000);
    id = ZEMDC_TIME;
  } else {
    components = ZemDcGComponents::of(2001, 2, 3, 4, 5, 6, 999000000);
  }
  set(zemDcCreateDateTime(VobFastHeapRef(), components, ZemDcTimeZone::getUnknown(), id));
}

void ZemGenFiller::visitBinary(const VobBinaryDef* def) {
  if (setFirstListedValue(*def)) return;
  const VobRange width = def->width().value();
  const int32_t lower = std::max(width.lbound(), 0);
  const int32_t upper = width.ubound();
  int32_t count = 0;
  if (!ZemRawPrimitive::isBinaryFormat(*def))
    count = textByteCount(*def, lower, upper);
  else if (width.isBounded())
    count = std::max(std::min(upper, kSampleBytes), lower);
  else
    count = std::max(kSampleBytes, lower);
  const ZemDcRef<ZemDcBinary> value = zemDcCreate<ZemDcBinary>(VobFastHeapRef());
  // Every byte is the low eight bits of the counter, so a counter of 258 fills the value with 02.
  const std::string bytes(static_cast<size_t>(count), static_cast<char>(counter_ & 0xFF));
  value->setData(bytes.data(), static_cast<uint32_t>(count));
  set(ZemDcObjectRef(value.get()));
  ++counter_;
}

void ZemGenFiller::visitString(const VobStringDef* def) {
  if (setFirstListedValue(*def)) return;
  std::string text = "String_" + std::to_string(counter_);
  ++counter_;
  const VobRange width = def->width().value();
  // The cut comes off the end, where the number stands: "String_12" in a width of 5 becomes
  // "Strin", so narrow fields may share a sample.
  if (width.isBounded() && width.ubound() >= 0 && text.size() > static_cast<size_t>(width.ubound()))
    text.resize(static_cast<size_t>(width.ubound()));
  // Filled up only when the definition names no pad: with a minimum of 12, "String_12" becomes
  // "String_12___".
  const bool fill = !def->pad().hasValue() && width.lbound() > 0 &&
                    text.size() < static_cast<size_t>(width.lbound());
  if (!fill) {
    set(ZemDcObjectRef(
        zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(text.c_str())).get()));
    return;
  }
  try {
    text.resize(static_cast<size_t>(width.lbound()), '_');
    set(ZemDcObjectRef(
        zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(text.c_str())).get()));
  } catch (...) {
    // The minimum width comes from the definition and may be huge. Whatever is thrown while the
    // text grows or is set is reported with the field's identifier.
    const std::u16string id = def->id().toString();
    throw ZemGenError("Not enough memory to generate field '" + VobUniString(id).toString() + "'.");
  }
}

void ZemGenFiller::visitGroup(const VobGroupDef*) {
  auto* group = static_cast<ZemDcRawGroup*>(field_->cast(ZEMDC_RAWGROUP));
  if (!group) zemThrowCheck("rc.isOk()", __LINE__, kFile);
  const uint32_t n = group->getNumOfFields(0);
  for (uint32_t i = 0; i < n; ++i) {
    const ZemDcRef<ZemDcRawField> child = group->getRawFieldAt(i);
    const ZemDcRef<ZemDcRawArray> array = zemAsArray(child);
    if (!array) {
      // The child's filler advances the same counter, so numbering runs on through nested groups
      // and back out again.
      ZemGenFiller filler(ZemDcRef<ZemDcField>(child.get()), counter_);
      child->getDataDef().accept(filler);
      continue;
    }
    const VobRange range = zemCardinalityOf(*child->getGroupItem());
    // At most three elements unless the minimum asks for more: 0..1 gives 1, 0..10 gives 3 and
    // 5..10 gives 5.
    const int32_t count = std::max(range.lbound(), std::min(range.ubound(), kSampleOccurrences));
    for (int32_t j = 0; j < count; ++j) {
      const ZemDcRef<ZemDcRawField> element = array->getRawAt(static_cast<uint32_t>(j));
      ZemGenFiller filler(ZemDcRef<ZemDcField>(element.get()), counter_);
      element->getDataDef().accept(filler);
    }
    // Raises the length to cover the filled elements where it is still lower; a longer array is
    // not shortened.
    if (array->getLen() < static_cast<uint32_t>(count)) array->setLen(static_cast<uint32_t>(count));
  }
}
