/*
 * Interprets the bit sets by which functions declare their argument and result types. The check
 * functions test a set for an API version and return null when it is valid, or else a text naming
 * the problem. ZemUfParam then splits a set into a mode and a list of data types, from which
 * staticResultType derives the type known before a call. The constructor reports no problems
 * itself, so sets have to be checked beforehand.
 */
#include "userlib/value_types.h"

#include <iterator>

#include "zemconv/zemfunlib.h"

namespace {

// Bits 0 to 13 and the two top bits. Version 2 adds bits 14 and 16 to 24; bit 15 is unknown to
// both.
constexpr uint32_t kKnownV1 = 0xC0003FFFu;
constexpr uint32_t kKnownV2 = 0xC1FF7FFFu;
constexpr uint32_t kKindBits = 0x3FFFFFFEu;  // bits 1 to 29
constexpr uint32_t kFieldKinds = ZEMVALTYPE_GROUP | ZEMVALTYPE_XMLELEM | ZEMVALTYPE_XMLATTR |
                                 ZEMVALTYPE_XMLDOC | ZEMVALTYPE_XMLPI;
constexpr uint32_t kFlags = ZEMVALTYPE_NOTHING | ZEMVALTYPE_SINGLE | ZEMVALTYPE_ARRAY;
constexpr uint32_t kNumbers = ZEMVALTYPE_INT64 | ZEMVALTYPE_UINT64 | ZEMVALTYPE_INTEGER |
                              ZEMVALTYPE_DECIMAL | ZEMVALTYPE_DOUBLE;
constexpr uint32_t kTimes = ZEMVALTYPE_DATE | ZEMVALTYPE_TIME | ZEMVALTYPE_DATETIME |
                            ZEMVALTYPE_GYEAR | ZEMVALTYPE_GYEARMONTH | ZEMVALTYPE_GMONTH |
                            ZEMVALTYPE_GMONTHDAY | ZEMVALTYPE_GDAY | ZEMVALTYPE_DURATION |
                            ZEMVALTYPE_TIMEZONE;

// The kind bits and their data types, in the order conversions try them.
struct Kind {
  uint32_t bit;
  ZemDcTypeId type;
};
// A new kind needs a row here besides its bit in a known mask; without the row it would pass the
// checks but add no type.
constexpr Kind kKinds[] = {
    {ZEMVALTYPE_XMLELEM, ZEMDC_XMLELEM},   {ZEMVALTYPE_XMLATTR, ZEMDC_XMLATTR},
    {ZEMVALTYPE_XMLDOC, ZEMDC_XMLDOC},     {ZEMVALTYPE_GROUP, ZEMDC_GROUP},
    {ZEMVALTYPE_XMLPI, ZEMDC_XMLPISINGLE}, {ZEMVALTYPE_STRING, ZEMDC_STRING},
    {ZEMVALTYPE_BOOLEAN, ZEMDC_BOOLEAN},   {ZEMVALTYPE_INT64, ZEMDC_INT64},
    {ZEMVALTYPE_UINT64, ZEMDC_UINT64},     {ZEMVALTYPE_INTEGER, ZEMDC_INTEGER},
    {ZEMVALTYPE_DECIMAL, ZEMDC_DECIMAL},   {ZEMVALTYPE_DOUBLE, ZEMDC_DOUBLE},
    {ZEMVALTYPE_DATE, ZEMDC_DATE},         {ZEMVALTYPE_TIME, ZEMDC_TIME},
    {ZEMVALTYPE_DATETIME, ZEMDC_DATETIME}, {ZEMVALTYPE_BINARY, ZEMDC_BINARY},
    {ZEMVALTYPE_GYEAR, ZEMDC_GYEAR},       {ZEMVALTYPE_GYEARMONTH, ZEMDC_GYEARMONTH},
    {ZEMVALTYPE_GMONTH, ZEMDC_GMONTH},     {ZEMVALTYPE_GMONTHDAY, ZEMDC_GMONTHDAY},
    {ZEMVALTYPE_GDAY, ZEMDC_GDAY},         {ZEMVALTYPE_TIMEZONE, ZEMDC_TIMEZONE},
    {ZEMVALTYPE_DURATION, ZEMDC_DURATION}, {ZEMVALTYPE_QNAME, ZEMDC_XMLQNAME},
};

// The value kinds may mix only within the numbers or within the times;
// string, boolean, binary and qualified name stand alone.
bool isSupportedCombination(uint32_t set) {
  // Field kinds and flags are taken out first, so they combine freely with whatever remains: an
  // element or a string is a valid declaration.
  const uint32_t values = set & ~(kFieldKinds | kFlags);
  if (values == 0) return true;
  // An int64 with a double passes, a date with a time passes, but an int64 with a date lies in
  // neither group and fails.
  if ((values & ~kNumbers) == 0 || (values & ~kTimes) == 0) return true;
  return (values & (values - 1)) == 0;  // one kind alone
}

}  // namespace

// The returned texts are literals, so callers neither free nor copy them. The none and any values
// are accepted as a whole before single bits are looked at.
const char* zemUfCheckResultType(uint32_t set, uint32_t apiVersion) {
  if (set == ZEMVALTYPE_NONE || set == ZEMVALTYPE_ANY) return nullptr;
  const uint32_t known = apiVersion == 1 ? kKnownV1 : kKnownV2;
  if ((set & ~known) != 0) return "Unknown constants.";
  if (!isSupportedCombination(set)) return "Unsupported combination of constants.";
  return nullptr;
}

const char* zemUfCheckArgType(uint32_t set, uint32_t apiVersion) {
  if (set == ZEMVALTYPE_NONE)
    return "User-defined function parameter type cannot be ZEMVALTYPE_NONE.";
  return zemUfCheckResultType(set, apiVersion);
}

ZemUfParam::ZemUfParam(uint32_t set, std::string name) : mode(NOTHING_ONLY), name(std::move(name)) {
  if (set == ZEMVALTYPE_NONE || set == ZEMVALTYPE_NOTHING) return;
  if (set == ZEMVALTYPE_ANY) {
    mode = ANY;
    return;
  }
  int32_t bits = 0;
  if ((set & ZEMVALTYPE_SINGLE) != 0) bits |= SINGLE;
  if ((set & ZEMVALTYPE_ARRAY) != 0) bits |= ARRAY;
  uint32_t kinds = set & kKindBits;
  // Kinds without a shape mean a single value, so a plain string declaration gets the mode SINGLE.
  if (bits == 0 && kinds != 0) bits = SINGLE;
  // A shape without kinds means every kind, so ARRAY alone accepts arrays of each type in the
  // table.
  if (bits != 0 && kinds == 0) kinds = kKindBits;
  mode = static_cast<Mode>(bits);
  for (const Kind& kind : kKinds) {
    if ((kinds & kind.bit) != 0) types.add(kind.type);
  }
}

// Names a type only when the result is a single value of exactly one kind: a string gives
// ZEMDC_STRING, while an int64 or double gives ZEMDC_ANY, as does anything that may be an array.
ZemDcTypeId ZemUfParam::staticResultType() const {
  if (mode == NOTHING_ONLY) return ZEMDC_NOTHING;
  if (mode == ANY || (mode & ARRAY) != 0 || types.size() != 1) return ZEMDC_ANY;
  const ZemDcTypeId type = types.at(0);
  switch (type) {
    case ZEMDC_GROUP:
    case ZEMDC_XMLDOC:
    case ZEMDC_XMLELEM:
    case ZEMDC_XMLATTR:
    case ZEMDC_XMLPISINGLE:
      // Groups and XML kinds are not promised as a static type; takeResult still holds the
      // returned value to the declared kind.
      return ZEMDC_ANY;
    default:
      return type;
  }
}
