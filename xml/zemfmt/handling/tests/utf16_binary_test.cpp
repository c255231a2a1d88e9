// A record with binary fields as a UTF-16 message: the whole record is
// converted around the engine, each byte one unit through the code page,
// so every binary field comes back byte for byte, and a byte the code page
// has no character for is refused, never substituted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "groups/tests/group_fixture.h"

using namespace zemtest;

namespace {

using N = VobNumberDefScope;

// The record as a UTF-16 message carries it in windows-1252, behind the
// mark: each byte one unit, the page's own characters for 0x80 and 0x84
// (the only bytes from 0x80 to 0x9F the records below hold).
std::string asUnits(const std::string& record) {
  std::string out("\xFF\xFE", 2);
  for (char byte : record) {
    char16_t unit = static_cast<unsigned char>(byte);
    if (unit == 0x80) unit = u'\u20AC';
    if (unit == 0x84) unit = u'\u201E';
    EXPECT_FALSE(unit >= 0x80 && unit < 0xA0) << "no table entry for " << int(unit);
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

struct Kind {
  const char* name;
  std::function<VobDataDefImpl&(GroupDefs&)> make;
  std::string bytes;  // the field's bytes in the record
};

// A binary number of the presentation.
Kind number(const char* name, N::BinaryPresentation type, std::string bytes) {
  return {name,
          [type](GroupDefs& d) -> VobDataDefImpl& { return d.binaryNumber(u":fmt:Value", type); },
          std::move(bytes)};
}

const Kind kKinds[] = {
    number("INT8", N::INT8, "\xFB"),
    number("UINT8", N::UINT8, "\xF0"),
    number("INT16", N::INT16, std::string("\x34\x12", 2)),
    number("UINT16", N::UINT16, std::string("\x00\xFF", 2)),
    number("INT32", N::INT32, std::string("\x01\x02\x03\x84", 4)),
    number("UINT32", N::UINT32, std::string("\x00\x00\x00\x00", 4)),
    number("INT64", N::INT64, std::string("\x01\x00\x00\x00\x00\x00\x00\xF0", 8)),
    number("UINT64", N::UINT64, std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8)),
    // 1.5 and 2.5
    number("FLOAT", N::FLOAT, std::string("\x00\x00\xC0\x3F", 4)),
    number("DOUBLE", N::DOUBLE, std::string("\x00\x00\x00\x00\x00\x00\x04\x40", 8)),
    {"packed decimal",
     [](GroupDefs& d) -> VobDataDefImpl& {
       auto& def = d.binaryNumber(u":fmt:Value", N::PACKED_DECIMAL);
       def.setNumberOfDigits(5);
       def.setPointLocation(2);
       return def;
     },
     "\x12\x34\x5C"},
    {"binary data",
     [](GroupDefs& d) -> VobDataDefImpl& {
       return d.binary(VobRange(3), VobPrimitiveDefScope::BINARY, u":fmt:Value");
     },
     std::string("\x00\x80\xFF", 3)},
    // Zoned decimals are text.
    {"zoned decimal",
     [](GroupDefs& d) -> VobDataDefImpl& {
       auto& def = d.make<VobNumberDefImpl>(u":fmt:Value");
       def.setTextPresentation(N::ZONED_DECIMAL);
       def.setNumberOfDigits(4);
       return def;
     },
     "0042"},
};

TEST(Utf16Binary, EveryBinaryKindComesBackByteForByte) {
  for (const Kind& kind : kKinds) {
    GroupDefs defs;
    auto& record = defs.group(u":fmt:Rec");
    GroupDefs::add(record, defs.text(u":fmt:Name", VobRange(2)), u"name");
    GroupDefs::add(record, kind.make(defs), u"value");
    const VobDataDef& def = Defs::handle(record);
    const std::string bytes = "ab" + kind.bytes;

    const std::string wide = format(parse(def, bytes), ZemEncoding("UTF-16"));
    EXPECT_EQ(wide, asUnits(bytes)) << kind.name;
    EXPECT_EQ(format(parse(def, wide, ZemEncoding("UTF-16LE"))), bytes) << kind.name;
  }
}

// A binary byte windows-1252 has no character for stops a UTF-16 write,
// never substituted; in the record's own page it is written as it is.
TEST(Utf16Binary, ABinaryByteWithoutACharacterIsRefused) {
  GroupDefs defs;
  auto& record = defs.group(u":fmt:Rec");
  GroupDefs::add(record, defs.binaryNumber(u":fmt:Count", N::UINT16), u"count");
  const VobDataDef& def = Defs::handle(record);
  const ZemDcRef<ZemDcRawField> tree = parse(def, std::string("\x81\x00", 2));
  uint32_t code = 0;
  const std::string error = errorOf([&] { format(tree, ZemEncoding("UTF-16")); }, &code);
  EXPECT_EQ(code, 20006u) << error;
  EXPECT_NE(error.find("Unable to treat codepage"), std::string::npos) << error;
  EXPECT_EQ(format(tree), std::string("\x81\x00", 2));
}

}  // namespace
