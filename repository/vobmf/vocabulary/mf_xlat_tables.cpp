#include "vobmf/mf_xlat_tables.h"

namespace {

constexpr VobXlatEntry kYesNo[] = {{1, "yes"}, {0, "no"}, {0, nullptr}};
constexpr VobXlatEntry kSoType[] = {{2, "binary"}, {0, nullptr}};
constexpr VobXlatEntry kPFormat[] = {{0, "text"}, {1, "binary"}, {0, nullptr}};
constexpr VobXlatEntry kPJustify[] = {{0, "left"}, {1, "center"}, {2, "right"}, {0, nullptr}};
constexpr VobXlatEntry kPPrefixType[] = {{0, "none"},      {1, "length"},    {2, "tag"},
                                         {3, "lengthTag"}, {4, "tagLength"}, {0, nullptr}};
constexpr VobXlatEntry kPLenOptions[] = {
    {0, "none"}, {1, "includesSelf"}, {2, "includesTag"}, {3, "includesBoth"}, {0, nullptr}};
constexpr VobXlatEntry kBTextPresentation[] = {{0, "hex"}, {1, "base64"}, {0, nullptr}};
constexpr VobXlatEntry kDtBinaryPresentation[] = {{0, "unix"}, {1, "msDate"}, {0, nullptr}};
constexpr VobXlatEntry kNBinaryPresentation[] = {
    {1, "int8"},  {0, "uint8"},  {3, "int16"}, {2, "uint16"}, {5, "int32"},          {4, "uint32"},
    {7, "int64"}, {6, "uint64"}, {8, "float"}, {9, "double"}, {10, "packedDecimal"}, {0, nullptr}};
constexpr VobXlatEntry kNTextPresentation[] = {{0, "integer"},         {1, "implicitDecimal"},
                                               {2, "explicitDecimal"}, {3, "scientific"},
                                               {4, "zonedDecimal"},    {0, nullptr}};
constexpr VobXlatEntry kNSignPosition[] = {
    {0, "none"}, {2, "trailing"}, {1, "leading"}, {4, "trailingSeparate"}, {3, "leadingSeparate"},
    {0, nullptr}};
constexpr VobXlatEntry kRawByteOrder[] = {{1, "littleEndian"}, {0, "bigEndian"}, {0, nullptr}};
constexpr VobXlatEntry kGrAlign[] = {{0, "native"}, {1, "default"}, {2, "none"}, {3, "2"},
                                     {4, "4"},      {5, "8"},       {6, "16"},   {0, nullptr}};
constexpr VobXlatEntry kGrDelimiterPosition[] = {
    {0, "before"}, {2, "between"}, {1, "after"}, {0, nullptr}};
constexpr VobXlatEntry kGrOrder[] = {{0, "ordered"}, {1, "unordered"}, {0, nullptr}};
constexpr VobXlatEntry kGrType[] = {
    {0, "delimited"}, {2, "implied"}, {1, "fixedWidth"}, {0, nullptr}};
constexpr VobXlatEntry kDocType[] = {{0, "none"}, {1, "dtd"}, {0, nullptr}};
constexpr VobXlatEntry kDocValType[] = {
    {0, "none"}, {1, "input"}, {2, "output"}, {3, "inputOutput"}, {0, nullptr}};
// The values are 32-bit flag words stored in the table's int.
constexpr VobXlatEntry kValueType[] = {{0x1, "nothing"},
                                       {0x2, "string"},
                                       {0x4, "bool"},
                                       {0x8, "int"},
                                       {0x10, "uint"},
                                       {0x20, "integer"},
                                       {0x40, "decimal"},
                                       {0x80, "double"},
                                       {0x100, "date"},
                                       {0x200, "time"},
                                       {0x400, "datetime"},
                                       {0x800, "binary"},
                                       {0x1000, "group"},
                                       {0x2000, "xmlElem"},
                                       {0x4000, "xmlAttr"},
                                       {0x8000, "xmlDoc"},
                                       {0x10000, "xmlPi"},
                                       {0x20000, "gYear"},
                                       {0x40000, "gYearMonth"},
                                       {0x80000, "gMonth"},
                                       {0x100000, "gMonthDay"},
                                       {0x200000, "gDay"},
                                       {0x400000, "duration"},
                                       {0x800000, "xmlQName"},
                                       {0x1000000, "timezone"},
                                       {0x40000000, "scalar"},
                                       {static_cast<int>(0x80000000u), "array"},
                                       {static_cast<int>(0xFFFFFFFFu), "any"},
                                       {0, nullptr}};

}  // namespace

const VobXlatEntry& VobMfXlatTables::yesNo() { return kYesNo[0]; }
const VobXlatEntry& VobMfXlatTables::nBlankWhenZero() { return kYesNo[0]; }
const VobXlatEntry& VobMfXlatTables::docFormatMargins() { return kYesNo[0]; }
const VobXlatEntry& VobMfXlatTables::soType() { return kSoType[0]; }
const VobXlatEntry& VobMfXlatTables::pFormat() { return kPFormat[0]; }
const VobXlatEntry& VobMfXlatTables::pJustify() { return kPJustify[0]; }
const VobXlatEntry& VobMfXlatTables::pPrefixType() { return kPPrefixType[0]; }
const VobXlatEntry& VobMfXlatTables::pLenOptions() { return kPLenOptions[0]; }
const VobXlatEntry& VobMfXlatTables::bTextPresentation() { return kBTextPresentation[0]; }
const VobXlatEntry& VobMfXlatTables::dtBinaryPresentation() { return kDtBinaryPresentation[0]; }
const VobXlatEntry& VobMfXlatTables::nBinaryPresentation() { return kNBinaryPresentation[0]; }
const VobXlatEntry& VobMfXlatTables::nTextPresentation() { return kNTextPresentation[0]; }
const VobXlatEntry& VobMfXlatTables::nSignPosition() { return kNSignPosition[0]; }
const VobXlatEntry& VobMfXlatTables::rawByteOrder() { return kRawByteOrder[0]; }
const VobXlatEntry& VobMfXlatTables::grAlign() { return kGrAlign[0]; }
const VobXlatEntry& VobMfXlatTables::grDelimiterPosition() { return kGrDelimiterPosition[0]; }
const VobXlatEntry& VobMfXlatTables::grOrder() { return kGrOrder[0]; }
const VobXlatEntry& VobMfXlatTables::grType() { return kGrType[0]; }
const VobXlatEntry& VobMfXlatTables::docType() { return kDocType[0]; }
const VobXlatEntry& VobMfXlatTables::docValType() { return kDocValType[0]; }
const VobXlatEntry& VobMfXlatTables::valueType() { return kValueType[0]; }
