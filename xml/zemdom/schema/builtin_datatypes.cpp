/*
 * Holds the built-in types in a static table and answers lookups by bit, by name and for a type's
 * ancestry.
 */
#include "schema/builtin_datatypes.h"

#include <string_view>

namespace {

// Rows must stay in bit order without gaps, because the lookup by bit reads index bit - 1 and its
// upper bound repeats the table size. Parents have smaller bits than their children, so a walk
// upwards ends.
const ZemBuiltinDatatype kTypes[] = {
    {u"anySimpleType", 1, 0},
    {u"string", 2, 0},
    {u"normalizedString", 3, 2},
    {u"token", 4, 3},
    {u"language", 5, 4},
    {u"Name", 6, 4},
    {u"NCName", 7, 6},
    {u"ID", 8, 7},
    {u"IDREF", 9, 7},
    {u"ENTITY", 10, 7},
    {u"NMTOKEN", 11, 4},
    {u"boolean", 12, 0},
    {u"base64Binary", 13, 0},
    {u"hexBinary", 14, 0},
    {u"float", 15, 0},
    {u"decimal", 16, 0},
    {u"integer", 17, 16},
    {u"nonPositiveInteger", 18, 17},
    {u"negativeInteger", 19, 18},
    {u"long", 20, 17},
    {u"int", 21, 20},
    {u"short", 22, 21},
    {u"byte", 23, 22},
    {u"nonNegativeInteger", 24, 17},
    {u"unsignedLong", 25, 24},
    {u"unsignedInt", 26, 25},
    {u"unsignedShort", 27, 26},
    {u"unsignedByte", 28, 27},
    {u"positiveInteger", 29, 24},
    {u"double", 30, 0},
    {u"anyURI", 31, 0},
    {u"QName", 32, 0},
    {u"NOTATION", 33, 0},
    {u"duration", 34, 0},
    {u"dateTime", 35, 0},
    {u"time", 36, 0},
    {u"date", 37, 0},
    {u"gYearMonth", 38, 0},
    {u"gYear", 39, 0},
    {u"gMonthDay", 40, 0},
    {u"gDay", 41, 0},
    {u"gMonth", 42, 0},
};

}  // namespace

const ZemBuiltinDatatype* zemBuiltinByBit(int bit) {
  return bit >= 1 && bit <= 42 ? &kTypes[bit - 1] : nullptr;
}

// Names are compared exactly, including case, and a prefixed name such as xs:string is not found.
const ZemBuiltinDatatype* zemBuiltinByName(const XMLCh* name) {
  if (!name) return nullptr;
  for (const ZemBuiltinDatatype& type : kTypes)
    if (std::u16string_view(type.name) == name) return &type;
  return nullptr;
}

// For token the walk visits bits 4, 3 and 2, giving 16 + 8 + 4 = 28. Bits go up to 42, so the
// shifted one must be 64 bits wide.
uint64_t zemBuiltinSet(const ZemBuiltinDatatype& type) {
  uint64_t set = 0;
  for (const ZemBuiltinDatatype* current = &type; current;
       current = current->parentBit ? zemBuiltinByBit(current->parentBit) : nullptr)
    set |= uint64_t{1} << current->bit;
  return set;
}
