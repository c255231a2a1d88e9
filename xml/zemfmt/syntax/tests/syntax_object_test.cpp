// Syntax objects as stoppers of a parse, through their lockers, and the
// checks of their definitions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../items/tests/record_fixture.h"
#include "vobmf/number_def.h"
#include "vobutil/return_codes.h"
#include "zemfmt/def_text.h"
#include "zemfmt/parser.h"
#include "zemfmt/syntax_object.h"
#include "zemfmt/validator.h"

using namespace zemtest;
using ::testing::StartsWith;

namespace {

VobTypeHolder<VobSyntaxObject> holder(const VobSyntaxObject& so) {
  return VobTypeHolder<VobSyntaxObject>(so);
}

VobSyntaxObject literal(const char16_t* text) { return VobSyntaxObject(VobSyntaxObjectImpl(text)); }

TEST(SyntaxObject, NestedDelimitersStopAnOpenReadAtEitherAndLeaveWithTheirLockers) {
  Defs defs;
  const VobDataDef& outer = Defs::handle(defs.make<VobGroupDefImpl>(u":fmt:Outer"));
  const VobDataDef& inner = Defs::handle(defs.make<VobGroupDefImpl>(u":fmt:Inner"));
  ZemDataBuffer input = bytes("a1;a2,b");
  ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
  ZemReader& reader = parser.getReader();
  const auto comma = holder(literal(u","));
  const auto semicolon = holder(literal(u";"));
  ZemRawSOLocker outerDelimiter(ZemRawSyntaxObject::SR_GROUP_DELIMITER);
  outerDelimiter.createSo(comma, parser, outer);
  {
    ZemRawSOLocker innerDelimiter(ZemRawSyntaxObject::SR_GROUP_DELIMITER);
    innerDelimiter.createSo(semicolon, parser, inner);
    EXPECT_EQ(reader.firstByteCount(','), 1u);
    EXPECT_EQ(reader.firstByteCount(';'), 1u);
    VobUniString field;
    reader.readString(field, 0, ZemReader::NO_MAXIMUM, 0, std::nullopt);
    EXPECT_EQ(field.toUString(), u"a1");
    innerDelimiter.parseSo(parser);
    reader.readString(field, 0, ZemReader::NO_MAXIMUM, 0, std::nullopt);
    EXPECT_EQ(field.toUString(), u"a2");
    // A second form beginning with the same byte counts it twice.
    ZemRawSOLocker suffix(ZemRawSyntaxObject::SR_PRIMITIVE_SUFFIX);
    const auto commaX = holder(literal(u",x"));
    suffix.createSo(commaX, parser, inner);
    EXPECT_EQ(reader.firstByteCount(','), 2u);
  }
  EXPECT_EQ(reader.firstByteCount(','), 1u);
  EXPECT_EQ(reader.firstByteCount(';'), 0u);
  outerDelimiter.parseSo(parser);
  EXPECT_EQ(reader.getPosition(), 6u);
}

TEST(SyntaxObject, MismatchNamesTheOwnerAndRole) {
  Defs defs;
  const VobDataDef& owner = Defs::handle(defs.make<VobGroupDefImpl>(u":fmt:X"));
  ZemDataBuffer input = bytes(";");
  ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
  ZemRawSOLocker delimiter(ZemRawSyntaxObject::SR_GROUP_DELIMITER);
  delimiter.createSo(holder(literal(u",")), parser, owner);
  std::string definition;
  EXPECT_THAT(errorOf([&] { delimiter.parseSo(parser); }, nullptr, &definition),
              StartsWith("Parsed Delimiter ';' does not match required ','."));
  EXPECT_EQ(definition, zemDefText(owner) + ".Delimiter");
  EXPECT_EQ(parser.getActionName(), nullptr);
}

TEST(SyntaxObject, AnEmptyHolderMakesNothing) {
  Defs defs;
  const VobDataDef& owner = Defs::handle(defs.string(VobRange(1)));
  ZemDataBuffer input = bytes("x");
  ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
  ZemRawSOLocker locker(ZemRawSyntaxObject::SR_PRIMITIVE_SUFFIX);
  locker.createSo(VobTypeHolder<VobSyntaxObject>(), parser, owner);
  EXPECT_EQ(locker.get(), nullptr);
  locker.parseSo(parser);
  locker.formatSo(parser);
  EXPECT_EQ(parser.getReader().getPosition(), 0u);
}

struct Refused {
  const char* name;
  ZemRawSyntaxObject::Role role;
  VobSyntaxObject so;
  const char* message;
};

TEST(SyntaxObject, ValidationRefusesByRoleAndType) {
  Defs defs;
  auto& number = defs.make<VobNumberDefImpl>(u":fmt:N");
  number.setWidth(VobRange(1, 4));
  auto& listless = defs.string(VobRange(1, 4), u":fmt:Open");
  const Refused cases[] = {
      {"item reference", ZemRawSyntaxObject::SR_PRIMITIVE_SUFFIX,
       VobSyntaxObject(VobSyntaxObjectImpl(VobGroupItemRef(u"other"))),
       "Unsupported feature: SyntaxObject type: Item reference.."},
      {"pad by reference", ZemRawSyntaxObject::SR_PRIMITIVE_PAD,
       VobSyntaxObject(VobSyntaxObjectImpl(VobPrimitiveDefRef(&listless))),
       "Pad symbol can not be specified by PrimitiveRef or ItemRef SyntaxObject type. "
       "SyntaxObject type is: 'PRIMITIVE_REF'."},
      {"length as a literal", ZemRawSyntaxObject::SR_PRIMITIVE_LENGTH, literal(u"4"),
       "Length type is not ItemRef or PrimitiveRef. Type is: 'VALUE'."},
      {"number delimiter", ZemRawSyntaxObject::SR_GROUP_DELIMITER,
       VobSyntaxObject(VobSyntaxObjectImpl(VobPrimitiveDefRef(&number), u"1")),
       "SyntaxObject used as delimiter or suffix may not refer to a primitive other than a "
       "String or Binary. Referred primitive type: 'TYPE_NUMBER'."},
      {"open width without list", ZemRawSyntaxObject::SR_PRIMITIVE_SUFFIX,
       VobSyntaxObject(VobSyntaxObjectImpl(VobPrimitiveDefRef(&listless))),
       "SyntaxObject value or default value and restriction list must be provided for "
       "PrimitiveRef SyntaxObject."},
      {"two-character pad", ZemRawSyntaxObject::SR_PRIMITIVE_PAD, literal(u"ab"),
       "Pad symbol can not be more than one symbol or byte."},
  };
  const VobDataDef& owner = Defs::handle(defs.string(VobRange(1), u":fmt:Owner"));
  for (const Refused& c : cases) {
    ZemValidator validator{VobFastHeapRef()};
    // The syntax object refers to its definition, which the holder keeps.
    const auto definitionHolder = holder(c.so);
    ZemRawSOLocker locker(c.role);
    locker.createSo(definitionHolder, validator, owner);
    uint32_t code = 0;
    std::string definition;
    EXPECT_THAT(errorOf([&] { locker.validateSo(validator); }, &code, &definition),
                StartsWith(c.message))
        << c.name;
    EXPECT_EQ(code, VOBRC_INVALID_OBJECT) << c.name;
    EXPECT_EQ(definition, zemDefText(owner) + "." + ZemRawSyntaxObject::roleName(c.role)) << c.name;
    EXPECT_EQ(validator.getPath(), "") << c.name;
  }
}

}  // namespace
