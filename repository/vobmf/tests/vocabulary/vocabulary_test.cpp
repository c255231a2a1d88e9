// The stored vocabulary: schema codes, enumeration texts and messages.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "vobmf/mf_error_msg.h"
#include "vobmf/mf_factory.h"
#include "vobmf/mf_xlat_tables.h"

namespace {

using core_test::utf8;

TEST(VocabularyTest, SchemaCodesAndNames) {
  EXPECT_EQ(VobMfFactory::getId(0), RdfId(u"String", u"mf"));
  EXPECT_EQ(VobMfFactory::getId(77), RdfId(u"resultType", u"mf"));
  EXPECT_EQ(VobMfFactory::getId(VobMfFactory::P_DECIMAL_POINT_LOCATION),
            RdfId(u"decimalPointLocation", u"mf"));
  EXPECT_EQ(VobMfFactory::getCode(RdfId(u"items", u"mf")), 33);
  EXPECT_EQ(VobMfFactory::getCode(RdfId(u"items", u"rdf")), -1);
  EXPECT_EQ(VobMfFactory::getCode(RdfId(u"Items", u"mf")), -1);
  EXPECT_EQ(&VobMfFactory::schema(), &VobMfFactory::schema());
  for (int32_t code = 0; code <= VobMfFactory::LAST_CODE; ++code)
    EXPECT_EQ(VobMfFactory::getCode(VobMfFactory::getId(code)), code);
}

TEST(VocabularyTest, EnumerationTexts) {
  const struct {
    const VobXlatEntry& table;
    const char* text;
    int value;  // -1: not found
  } cases[] = {
      {VobMfXlatTables::yesNo(), "yes", 1},
      {VobMfXlatTables::yesNo(), "Yes", -1},
      {VobMfXlatTables::grAlign(), "8", 5},
      {VobMfXlatTables::grAlign(), "16", 6},
      {VobMfXlatTables::nBinaryPresentation(), "int8", 1},
      {VobMfXlatTables::nBinaryPresentation(), "packedDecimal", 10},
      {VobMfXlatTables::nSignPosition(), "leadingSeparate", 3},
      {VobMfXlatTables::grType(), "implied", 2},
      {VobMfXlatTables::soType(), "binary", 2},
      {VobMfXlatTables::soType(), "character", -1},
      {VobMfXlatTables::docValType(), "inputOutput", 3},
      {VobMfXlatTables::valueType(), "timezone", 0x1000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.table.getValue(c.text, -1), c.value);
  }
  EXPECT_STREQ(VobMfXlatTables::grAlign().getText(6, nullptr), "16");
  EXPECT_EQ(&VobMfXlatTables::nBlankWhenZero(), &VobMfXlatTables::yesNo());
  EXPECT_EQ(&VobMfXlatTables::docFormatMargins(), &VobMfXlatTables::yesNo());
  const VobXlatEntry& types = VobMfXlatTables::valueType();
  EXPECT_EQ(types.getValue("bool", 0) | types.getValue("int", 0), 0xC);
  EXPECT_EQ(static_cast<uint32_t>(types.getValue("any", 0)), 0xFFFFFFFFu);
}

TEST(VocabularyTest, MessageTexts) {
  EXPECT_EQ(VobMfErrorMsg::rdfUnknownFormatType(RdfId(u"Blob", u"mf")),
            "Unknown message format type: 'Blob'");
  EXPECT_EQ(VobMfErrorMsg::rdfUnknownMapType(RdfId(u"X", u"mf")), "Unknown message map type: 'X'");
  EXPECT_EQ(VobMfErrorMsg::badArgs(u"f", u"a1"),
            "The following argument(s) of f function is(are) invalid:\na1");
  const std::u16string longValue(300, u'e');
  EXPECT_EQ(VobMfErrorMsg::invalidEncoding(longValue),
            "Invalid 'encoding' value: '" + std::string(200, 'e') + "'");
  EXPECT_EQ(VobMfErrorMsg::documentInvalid(u"x"), "property 'document' error: 'x'");
  EXPECT_EQ(VobMfErrorMsg::invalidNamespaceUri(u"u"), "u");
}

}  // namespace
