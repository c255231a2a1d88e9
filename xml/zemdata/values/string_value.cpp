/*
 * Holds a text as a value and gives it conversion, ordering and substring operations. Parsing
 * takes the text as it stands, while conversion to another type goes to the common parsers.
 * Ordering and equality both run through compareTexts, which strips pads first when the parameters
 * ask for it. The operations that cut or join build a new string on this object's heap through
 * onOwnHeap and leave text_ unchanged.
 */
#include "zemdata/string_value.h"

#include "core/rc_set.h"
#include "values/value_parsers.h"
#include "vobutil/insert.h"
#include "zemdata/array.h"
#include "zemdata/compare_params.h"
#include "zemdata/complex_type.h"
#include "zemutil/return_codes.h"

const ZemDcComplexType& ZemDcString::getComplexType() const {
  return ZemDcComplexTypeHelper::getValue(ZEMDC_STRING);
}

void* ZemDcString::cast(ZemDcTypeId id) { return zemDcCastComparableValue(this, id); }

ZemDcRef<ZemDcString> ZemDcString::fromString(VobRc&, const VobFastHeapRef& heap,
                                              const VobUniString& text, uint32_t) {
  return zemDcCreate<ZemDcString>(heap, text);
}

ZemDcObjectRef ZemDcString::clone(const VobFastHeapRef& heap, uint32_t options) const {
  return zemDcCloneValue(*this, heap, options, [this](const VobFastHeapRef& target) {
    return ZemDcObjectRef(zemDcCreate<ZemDcString>(target, VobUniString(target, text_)));
  });
}

// Returns this same object, not a copy, so the heap argument has no effect; the const_cast is
// needed because the reference type holds a non-const pointer.
ZemDcRef<ZemDcString> ZemDcString::toString(const VobFastHeapRef&, uint32_t) const {
  return ZemDcRef<ZemDcString>(const_cast<ZemDcString*>(this));
}

ZemDcObjectRef ZemDcString::convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                                    uint32_t options) const {
  return zemDcParseValue(rc, getFastHeapToConvert(heap), text_, type, options);
}

namespace {

// The two texts as the parameters compare them.
int compareTexts(const VobUniString& a, const VobUniString& b, const ZemDcCompareParams* params,
                 bool exact) {
  // Only equal passes exact, and it tests the result against zero, so the sign of fastCompare is
  // never used for ordering.
  if (!params || params->getJustify() == VobUniString::NONE)
    return exact ? a.fastCompare(b) : a.compare(b);
  VobUniString strippedA = a.stripPads(params->getJustify(), params->getPad());
  VobUniString strippedB = b.stripPads(params->getJustify(), params->getPad());
  return exact ? strippedA.fastCompare(strippedB) : strippedA.compare(strippedB);
}

}  // namespace

ZemDcComparable::CompareResult ZemDcString::compare(const ZemDcObjectRef& other,
                                                    const ZemDcCompareParams* params) const {
  // Both options keep other types out: the string "5" against an INT32 of 5 is not comparable,
  // rather than compared as text.
  ZemDcRef<ZemDcString> text(other, ZemDcOptions::NO_CONVERT | ZemDcOptions::NO_TO_STRING);
  if (!text) return CMP_NOT_COMPARABLE;
  const int order = compareTexts(text_, text->text_, params, false);
  return order < 0 ? CMP_LESS : (order > 0 ? CMP_GREATER : CMP_EQUAL);
}

ZemDcComparable::EqualResult ZemDcString::equal(const ZemDcObjectRef& other,
                                                const ZemDcCompareParams* params) const {
  ZemDcRef<ZemDcString> text(other, ZemDcOptions::NO_CONVERT | ZemDcOptions::NO_TO_STRING);
  if (!text) return EQ_NOT_COMPARABLE;
  return compareTexts(text_, text->text_, params, true) == 0 ? EQ_EQUAL : EQ_NOT_EQUAL;
}

ZemDcRef<ZemDcString> ZemDcString::onOwnHeap(const VobUniString& text) const {
  return zemDcCreate<ZemDcString>(getFastHeap(), text);
}

ZemDcRef<ZemDcString> ZemDcString::cat(const ZemDcRef<ZemDcString>& other) const {
  if (!other) return ZemDcRef<ZemDcString>();
  return onOwnHeap(text_ + other->text_);
}

// A start at or past the end fails, even with a count of 0, but a count that runs past the end is
// cut: "abc" from 1 for 100 gives "bc".
ZemDcRef<ZemDcString> ZemDcString::substr(VobRc& rc, uint32_t start, uint32_t count) const {
  if (start >= text_.length()) {
    zemDcSetRcBuilt(rc, ZEMRC_INVALID_PARAM, [&] {
      return VobInsert::subst("Index in string is out of bounds: %s.",
                              VobIntInsert(static_cast<uint32_t>(start + count)));
    });
    return ZemDcRef<ZemDcString>();
  }
  return onOwnHeap(text_.substr(start, count));
}

ZemDcRef<ZemDcString> ZemDcString::slice(int32_t from, int32_t to) const {
  // Adjusts both bounds in place: for "abcdef", -2 and 100 become 4 and 6, giving "ef". An empty
  // range then yields an empty string, not a null reference as in substr.
  ZemDcSlice::calcParams(from, to, static_cast<int32_t>(text_.length()));
  if (from >= to) return onOwnHeap(VobUniString());
  return onOwnHeap(text_.substr(static_cast<uint32_t>(from), static_cast<uint32_t>(to - from)));
}

// Positions count from 0 and, unlike in slice, a negative one fails instead of counting from the
// end.
ZemDcRef<ZemDcString> ZemDcString::at(VobRc& rc, int32_t position) const {
  if (position >= 0 && static_cast<uint32_t>(position) < text_.length())
    return onOwnHeap(text_.substr(static_cast<uint32_t>(position), 1));
  zemDcSetRcBuilt(rc, ZEMRC_INVALID_PARAM, [] { return "Position is above string length."; });
  return ZemDcRef<ZemDcString>();
}
