// The type information classes of simple types and of complex types: the
// class chosen for a simple type, their handlers, and what the facets of a
// type decide for its handler.
#include "xmltypes/check.h"
#include "xmltypes/pattern.h"
#include "xmltypes/type_info_factory.h"
#include "zemdata/options.h"
#include "zemdata/xml_list.h"
#include "zemdata/xml_type_handlers.h"
#include "zemdata/xml_type_infos.h"
#include "zemdata/xml_union.h"
#include "zemdom/schema_simple_type.h"
#include "zemdom/xml_schema.h"

namespace {

using Builtin = VobSchSimpleTypeDef;
using Pos = ZemDcXmlBuiltinTypes::Position;

const ZemDcXmlBuiltinType& entryAt(Pos position) {
  return ZemDcXmlBuiltinTypes::get().getEntry(position);
}

// Pairs one datatype bit with the table position that serves it, so that a whole family of types
// is chosen by data instead of by branches.
struct BitEntry {
  uint64_t bit;
  Pos entry;
};

// The fixed-size integers, in the order their bits are tested.
constexpr BitEntry kIntegers[] = {
    {Builtin::DT_BYTE, Pos::INT8},           {Builtin::DT_SHORT, Pos::INT16},
    {Builtin::DT_INT, Pos::INT32},           {Builtin::DT_LONG, Pos::INT64},
    {Builtin::DT_UNSIGNED_BYTE, Pos::UINT8}, {Builtin::DT_UNSIGNED_SHORT, Pos::UINT16},
    {Builtin::DT_UNSIGNED_INT, Pos::UINT32}, {Builtin::DT_UNSIGNED_LONG, Pos::UINT64},
};

// These rows are searched for an exact match, so their order has no effect on the result.
constexpr BitEntry kDates[] = {
    {Builtin::DT_DATE_TIME, Pos::DATETIME}, {Builtin::DT_TIME, Pos::TIME},
    {Builtin::DT_DATE, Pos::DATE},          {Builtin::DT_G_YEAR_MONTH, Pos::GYEARMONTH},
    {Builtin::DT_G_YEAR, Pos::GYEAR},       {Builtin::DT_G_MONTH_DAY, Pos::GMONTHDAY},
    {Builtin::DT_G_DAY, Pos::GDAY},         {Builtin::DT_G_MONTH, Pos::GMONTH},
};

// The entry of the first row whose bit the mask has (exactly: is), or
// false.
template <size_t N>
bool findEntry(const BitEntry (&rows)[N], uint64_t mask, bool exactly, Pos& entry) {
  // The first matching row wins. With the bit test a mask may hold several bits of the table: one
  // with both DT_BYTE and DT_SHORT gets INT8, because the narrower type stands first.
  for (const BitEntry& row : rows)
    if (exactly ? mask == row.bit : (mask & row.bit) != 0) {
      entry = row.entry;
      return true;
    }
  // The caller's entry is left as it was, which createAtomic uses to keep a default.
  return false;
}

// Goes from the broad families to the single types: string, integer and decimal are found by a bit
// in the mask, the rest by the whole mask. The integer test has to stay ahead of the decimal one,
// or a mask with both bits would get the decimal handler.
ZemDcXmlTypeInfo* createAtomic(ZemSchSimpleTypeDef& type) {
  const uint64_t m = type.getBuiltinDatatype();
  if (m == Builtin::DT_ANY_SIMPLE_TYPE || (m & Builtin::DT_STRING))
    return new ZemDcXmlStringTypeInfo(type);
  if (m & Builtin::DT_INTEGER) {
    // The default for an integer type without a fixed size. The result of findEntry is ignored on
    // purpose, as a miss leaves BIGINTEGER in place.
    Pos integer = Pos::BIGINTEGER;
    findEntry(kIntegers, m, false, integer);
    return new ZemDcXmlIntegerTypeInfo(type, entryAt(integer));
  }
  if (m & Builtin::DT_DECIMAL) return new ZemDcXmlDecimalTypeInfo(type, entryAt(Pos::DECIMAL));
  switch (m) {
    case Builtin::DT_BOOLEAN:
      return new ZemDcXmlBooleanTypeInfo(type, entryAt(Pos::BOOL));
    case Builtin::DT_HEX_BINARY:
      // Both binary types share one table entry; only the option given here tells hex from base64.
      return new ZemDcXmlBinaryTypeInfo(type, entryAt(Pos::BINARY), ZemDcOptions::OPT_BINARY_HEX);
    case Builtin::DT_BASE64_BINARY:
      return new ZemDcXmlBinaryTypeInfo(type, entryAt(Pos::BINARY),
                                        ZemDcOptions::OPT_BINARY_BASE64);
    case Builtin::DT_FLOAT:
      return new ZemDcXmlValueTypeInfo(type, entryAt(Pos::FLOAT));
    case Builtin::DT_DOUBLE:
      return new ZemDcXmlDoubleTypeInfo(type, entryAt(Pos::DOUBLE));
    case Builtin::DT_DURATION:
      return new ZemDcXmlDurationTypeInfo(type, entryAt(Pos::DURATION));
    case Builtin::DT_ANY_URI:
      return new ZemDcXmlValueTypeInfo(type, entryAt(Pos::URI));
    case Builtin::DT_QNAME:
    case Builtin::DT_NOTATION:
      return new ZemDcXmlQNameTypeInfo(type);
    default:
      break;
  }
  Pos date;
  // The variable has no value until findEntry returns true, so it may be read only inside this
  // branch.
  if (findEntry(kDates, m, true, date))
    return new ZemDcXmlDateTimeTypeInfo(type, ZemDcXmlBuiltinTypes::get().getDateEntry(date));
  // A mask that no branch above takes ends in a failed check, not in a null result.
  zemThrowCheck("0", __LINE__, kZemDcXmlTypesUnit);
}

}  // namespace

// Lists and unions are told apart by variety before any datatype bit is looked at, and only they
// are given the update lock. The object comes from new and is handed over to the caller.
ZemDcXmlTypeInfo* zemDcCreateSimpleTypeInfo(ZemSchUpdateLock& lock, ZemSchSimpleTypeDef& type) {
  switch (type.getVariety()) {
    case ZemSchSimpleTypeDef::LIST:
      return new ZemDcXmlListTypeInfo(lock, type);
    case ZemSchSimpleTypeDef::UNION:
      return new ZemDcXmlUnionTypeInfo(lock, type);
    default:
      break;
  }
  // The table exists before any atomic type information.
  ZemDcXmlBuiltinTypes::get();
  return createAtomic(type);
}

// ---- element-only and complex content ----

ZemDcXmlTypeHandlerRef ZemDcXmlElemOnlyTypeInfo::createTypeHandler(const VobFastHeapRef& heap) {
  return zemDcCreateTypeHandler<ZemDcXmlElemOnlyTypeHandler>(heap, *this);
}

// Element-only content has no value of its own, so asking to parse one is a failed check and not
// an error in the return code.
ZemDcObjectRef ZemDcXmlElemOnlyTypeInfo::parseValue(VobRc&, const VobUniString&, uint32_t) {
  zemThrowCheck("0", __LINE__, kZemDcXmlTypesUnit);
}

VobUniString ZemDcXmlElemOnlyTypeInfo::getSampleValue(const VobUniString&, int32_t&) {
  return VobUniString();
}

const ZemDcComplexType& ZemDcXmlElemOnlyTypeInfo::getValueComplexType() const {
  return ZemDcComplexTypeHelper::getNone();
}

ZemDcXmlTypeHandlerRef ZemDcXmlComplexTypeInfo::createTypeHandler(const VobFastHeapRef& heap) {
  return zemDcCreateTypeHandler<ZemDcXmlComplexTypeHandler>(heap, *this);
}

// ---- simple and atomic types ----

ZemSchSimpleTypeDef& ZemDcXmlSimpleTypeInfo::getSimpleTypeDef() const {
  // Requires a type definition that is a simple type, since the result of the conversion is
  // dereferenced directly.
  return *getTypeDef().toSimpleTypeDef();
}

ZemUtRange ZemDcXmlSimpleTypeInfo::getValueLenRange() const {
  return getSimpleTypeDef().getLength();
}

// Parses without a field: a handler is made for this one call and gets a null field. The cast
// relies on createTypeHandler of each atomic type giving an atomic handler. The value type of the
// information decides the class of the result, as "-5" for xs:byte gives an Int8.
ZemDcObjectRef ZemDcXmlAtomicTypeInfo::parseValue(VobRc& rc, const VobUniString& text,
                                                  uint32_t options) {
  ZemDcXmlTypeHandlerRef handler = createTypeHandler(VobFastHeapRef());
  return static_cast<ZemDcXmlAtomicTypeHandler&>(*handler).fromText(
      rc, nullptr, text, getValueComplexType().getValueType(), options);
}

ZemDcXmlTypeHandlerRef ZemDcXmlStringTypeInfo::createTypeHandler(const VobFastHeapRef& heap) {
  return zemDcCreateTypeHandler<ZemDcXmlStringTypeHandler>(heap, *this);
}

// String types share the plain string type of the table and have no entry passed to their
// constructor.
const ZemDcComplexType& ZemDcXmlStringTypeInfo::getValueComplexType() const {
  return ZemDcXmlBuiltinTypes::get().getPlainString();
}

ZemDcXmlTypeHandlerRef ZemDcXmlValueTypeInfo::createTypeHandler(const VobFastHeapRef& heap) {
  return zemDcCreateTypeHandler<ZemDcXmlValueTypeHandler>(heap, *this);
}

ZemDcXmlTypeHandlerRef ZemDcXmlDoubleTypeInfo::createTypeHandler(const VobFastHeapRef& heap) {
  return zemDcCreateTypeHandler<ZemDcXmlDoubleTypeHandler>(heap, *this);
}

// ---- facets that decide what handlers write ----

ZemDcXmlDecimalTypeInfo::ZemDcXmlDecimalTypeInfo(ZemSchTypeDef& type,
                                                 const ZemDcXmlBuiltinType& entry)
    : ZemDcXmlValueTypeInfo(type, entry),
      totalDigits_(getSimpleTypeDef().getTotalDigits()),
      fractionDigits_(getSimpleTypeDef().getFractionDigits()) {}

ZemDcXmlTypeHandlerRef ZemDcXmlDecimalTypeInfo::createTypeHandler(const VobFastHeapRef& heap) {
  return zemDcCreateTypeHandler<ZemDcXmlDecimalTypeHandler>(heap, *this);
}

namespace {

// The pattern accepts the text without a zone, with an offset or with "Z".
bool matchesInSomeZone(const ZemDcXmlPattern& pattern, const VobUniString& text) {
  // Tries the text as it is, then with an offset, then with "Z". The copy is started anew for "Z",
  // as the offset is already appended to it.
  VobUniString zoned = text;
  zoned.append(VobUniString(u"+01:00"));
  if (pattern.matches(text) || pattern.matches(zoned)) return true;
  zoned = text;
  zoned.append(u'Z');
  return pattern.matches(zoned);
}

}  // namespace

// Learns from probe texts what the pattern accepts, since a pattern cannot be asked for its digits
// or zone directly. For one that demands three fraction digits and "Z", the probes with nine to
// four digits fail, the one with three matches, and the result is 3 digits and zone form 1.
ZemDcXmlDateTimeTypeInfo::ZemDcXmlDateTimeTypeInfo(ZemSchTypeDef& type,
                                                   const ZemDcXmlBuiltinDateType& entry)
    : ZemDcXmlValueTypeInfo(type, entry) {
  const ZemDcXmlPattern pattern(getSimpleTypeDef());
  // Without a pattern both members keep their initial values.
  if (!pattern.hasPattern()) return;
  // The probes may carry a zone: a pattern that requires one still tells
  // its fraction digits.
  VobUniString probe = entry.getProbeText();
  // Stays -1 for a type without a time, and as long as no probe has matched.
  int32_t digits = -1;
  if (entry.hasTime()) {
    VobUniString fraction = probe;
    fraction.append(u'.');
    fraction.append(9, u'1');
    // Counts down from nine, so a pattern that allows one to three digits gives 3. A miss drops
    // the last digit; a match leaves the fraction uncut for use below.
    for (int32_t n = 9; n >= 1 && digits < 0; --n) {
      if (matchesInSomeZone(pattern, fraction))
        digits = n;
      else
        fraction = fraction.substr(0, fraction.length() - 1);
    }
    if (digits > 0) {
      // The zone tests below need a text that the pattern accepts apart from its zone. Without the
      // fraction, a pattern that requires one would refuse them all.
      probe = fraction;
    } else if (matchesInSomeZone(pattern, probe)) {
      digits = 0;
    }
    // No probe matched, so nothing is known about the pattern and both members stay as they were.
    if (digits < 0) return;
  } else if (!matchesInSomeZone(pattern, probe)) {
    return;
  }
  fractionDigits_ = digits;
  VobUniString zoned = probe;
  zoned.append(VobUniString(u"+01:00"));
  // The offset is tried first: a pattern that takes both an offset and "Z" gets form 0.
  if (pattern.matches(zoned)) {
    zoneForm_ = 0;
    return;
  }
  zoned = probe;
  zoned.append(u'Z');
  // Form 1 means "Z" but no offset. Form 2 means neither, and as the probe did match in some form,
  // that leaves the text without a zone.
  zoneForm_ = pattern.matches(zoned) ? 1 : 2;
}

ZemDcXmlTypeHandlerRef ZemDcXmlDateTimeTypeInfo::createTypeHandler(const VobFastHeapRef& heap) {
  return zemDcCreateTypeHandler<ZemDcXmlDateTimeTypeHandler>(heap, *this);
}

ZemDcXmlBooleanTypeInfo::ZemDcXmlBooleanTypeInfo(ZemSchTypeDef& type,
                                                 const ZemDcXmlBuiltinType& entry)
    : ZemDcXmlValueTypeInfo(type, entry) {
  const ZemDcXmlPattern pattern(getSimpleTypeDef());
  // Words are written unless a pattern refuses "true"; then the handler writes digits.
  words_ = !pattern.hasPattern() || pattern.matches(VobUniString(u"true"));
}

ZemDcXmlTypeHandlerRef ZemDcXmlBooleanTypeInfo::createTypeHandler(const VobFastHeapRef& heap) {
  return zemDcCreateTypeHandler<ZemDcXmlBooleanTypeHandler>(heap, *this);
}

// The zero form starts as the first of the list, P0D, and stays so when no form matches. The
// pointer may be kept because the forms are static.
ZemDcXmlDurationTypeInfo::ZemDcXmlDurationTypeInfo(ZemSchTypeDef& type,
                                                   const ZemDcXmlBuiltinType& entry)
    : ZemDcXmlValueTypeInfo(type, entry), zeroForm_(&ZemDcXmlDurationZeroForms::get(0)) {
  const ZemDcXmlPattern pattern(getSimpleTypeDef());
  // The order of the list is the order of preference. A pattern that takes only seconds refuses
  // P0D, P0Y and P0M and ends at PT0S, index 3.
  for (uint32_t i = 0; i < ZemDcXmlDurationZeroForms::COUNT; ++i)
    if (pattern.matches(ZemDcXmlDurationZeroForms::get(i))) {
      zeroForm_ = &ZemDcXmlDurationZeroForms::get(i);
      break;
    }
}

ZemDcXmlTypeHandlerRef ZemDcXmlDurationTypeInfo::createTypeHandler(const VobFastHeapRef& heap) {
  return zemDcCreateTypeHandler<ZemDcXmlDurationTypeHandler>(heap, *this);
}

ZemDcXmlTypeHandlerRef ZemDcXmlBinaryTypeInfo::createTypeHandler(const VobFastHeapRef& heap) {
  return zemDcCreateTypeHandler<ZemDcXmlBinaryTypeHandler>(heap, *this);
}

const VobUniString& ZemDcXmlDurationZeroForms::get(uint32_t index) {
  // Static texts: copies made by any thread share nothing counted.
  static const VobUniString kForms[COUNT] = {
      VobUniString::fromStatic(u"P0D"),  VobUniString::fromStatic(u"P0Y"),
      VobUniString::fromStatic(u"P0M"),  VobUniString::fromStatic(u"PT0S"),
      VobUniString::fromStatic(u"PT0M"), VobUniString::fromStatic(u"PT0H"),
  };
  // The check comes before the access, as the index is used on the array unguarded.
  ZEMDC_XML_CHECK(index < COUNT);
  return kForms[index];
}
