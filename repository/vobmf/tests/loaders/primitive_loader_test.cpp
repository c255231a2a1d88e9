// Loading strings, numbers, binaries and date-times from stored RDF: what
// is read, what is reported, and what ends a load.
#include <gtest/gtest.h>

#include "loader_test_support.h"
#include "vobmf/number_def.h"

namespace {

using loader_test::load;
using N = VobNumberDefScope;
using Scope = VobPrimitiveDefScope;

template <typename T>
const T& as(const loader_test::Loaded& loaded) {
  return static_cast<const T&>(*loaded.object);
}

TEST(PrimitiveLoaderTest, EmptyStringIsATextString) {
  const auto loaded = load("<String/>");
  ASSERT_EQ(loaded.code, 0u) << loaded.text;
  const auto& def = as<VobStringDefImpl>(loaded);
  EXPECT_TRUE(def.format().hasDefault());
  EXPECT_EQ(def.format().value(), Scope::TEXT);
  EXPECT_TRUE(def.pad().hasDefault());
  EXPECT_TRUE(def.width().hasDefault());
}

TEST(PrimitiveLoaderTest, EmptyNumberReportsOnlyTheMissingFormat) {
  const auto loaded = load("<Number/>");
  EXPECT_EQ(loaded.code, 21024u);
  EXPECT_EQ(loaded.text, "\tSchema error: missing property 'format'\n");
}

TEST(PrimitiveLoaderTest, ReportsOfOneDefinitionAreRaisedTogether) {
  const auto loaded = load(
      "<Number format=\"text\" presentation=\"zonedDecimal\" numberOfDigits=\"42x\" "
      "justify=\"Left\" decimalPointLocation=\"2\"><width min=\"5\" max=\"2\"/></Number>");
  EXPECT_EQ(loaded.code, 21024u);
  EXPECT_NE(loaded.text.find("property 'numberOfDigits' error: invalid integer number: (42x)"),
            std::string::npos)
      << loaded.text;
  EXPECT_NE(loaded.text.find("unknown property 'justify' syntax: 'Left'"), std::string::npos);
  // The width is read before the presentation: the range itself is refused.
  EXPECT_NE(loaded.text.find("property 'width' error: invalid range: [5,2]"), std::string::npos);
}

TEST(PrimitiveLoaderTest, RangesFromLiteralsAndResources) {
  const struct {
    const char* width;
    const char* error;  // null: loads
    VobRange range;
  } cases[] = {
      {"<width>3</width>", nullptr, VobRange(3)},
      {"<width min=\"1\"/>", nullptr, VobRange(1, VobRange::kUnbounded)},
      {"<width min=\"5\" max=\"2\"/>", "property 'width' error: invalid range: [5,2]", {}},
      {"<width>-1</width>", "property 'width' error: invalid range: min < 0 (-1)", {}},
      {"<width min=\"x\"/>", "property 'width' error: min=invalid integer number: (x) ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const auto loaded = load(std::string("<String>") + c.width + "</String>");
    if (!c.error) {
      ASSERT_EQ(loaded.code, 0u) << loaded.text;
      EXPECT_EQ(as<VobStringDefImpl>(loaded).width().value(), c.range);
    } else {
      EXPECT_EQ(loaded.code, 21024u);
      EXPECT_NE(loaded.text.find(c.error), std::string::npos) << loaded.text;
    }
  }
}

TEST(PrimitiveLoaderTest, IntegerTexts) {
  const struct {
    const char16_t* text;
    bool valid;
    int32_t value;
  } cases[] = {{u" 42 ", true, 42},
               {u"42x", false, 0},
               {u"0x10", false, 0},
               {u"2147483648", false, 0},
               {u"", false, 0},
               {u"  ", false, 0},
               {u"-2147483648", true, -2147483647 - 1},
               {u"+7", true, 7}};
  for (const auto& c : cases) {
    VobTypeHolder<int32_t> holder;
    VobMfFactory::parseInt(holder, c.text);
    EXPECT_EQ(holder.hasValue(), c.valid) << vobToLdapString(c.text);
    if (c.valid) {
      EXPECT_EQ(holder.value(), c.value);
    } else {
      EXPECT_EQ(holder.errorInfo(), "invalid integer number: (" + vobToLdapString(c.text) + ")");
    }
  }
}

TEST(PrimitiveLoaderTest, ZonedDecimalNumber) {
  const auto loaded = load(
      "<Number format=\"text\" presentation=\"zonedDecimal\" signPosition=\"trailingSeparate\" "
      "blankWhenZero=\"no\" numberOfDigits=\"31\" decimalPointLocation=\"2\"/>");
  ASSERT_EQ(loaded.code, 0u) << loaded.text;
  const auto& number = as<VobNumberDefImpl>(loaded);
  EXPECT_EQ(number.signPosition().value(), 4);
  EXPECT_FALSE(number.blankWhenZero().value());
  EXPECT_EQ(number.width().value(), VobRange(32));
  EXPECT_EQ(number.justify().value(), Scope::RIGHT);
}

// A packed number may say it has no sign; without the word it has one.
TEST(PrimitiveLoaderTest, PackedDecimalSign) {
  const auto unsignedPacked = load(
      "<Number format=\"binary\" presentation=\"packedDecimal\" signPosition=\"none\" "
      "numberOfDigits=\"3\"/>");
  ASSERT_EQ(unsignedPacked.code, 0u) << unsignedPacked.text;
  const auto& number = as<VobNumberDefImpl>(unsignedPacked);
  ASSERT_TRUE(number.signPosition().hasValue());
  EXPECT_EQ(number.signPosition().value(), 0);
  EXPECT_EQ(number.width().value(), VobRange(2));
  const auto signedPacked =
      load("<Number format=\"binary\" presentation=\"packedDecimal\" numberOfDigits=\"3\"/>");
  ASSERT_EQ(signedPacked.code, 0u) << signedPacked.text;
  EXPECT_FALSE(as<VobNumberDefImpl>(signedPacked).signPosition().hasValue());
}

TEST(PrimitiveLoaderTest, NumberChecks) {
  const struct {
    const char* attributes;
    const char* report;
  } cases[] = {
      {"presentation=\"implicitDecimal\" decimalPointLocation=\"-2\"",
       "Negative point location specified for implicit decimal number: -2"},
      {"presentation=\"zonedDecimal\" numberOfDigits=\"30\" decimalPointLocation=\"-2\"",
       "Specified point location (-2) and numberOfDigits (30) values\n\texceed decimal places "
       "limit (31)"},
      {"presentation=\"zonedDecimal\" numberOfDigits=\"0\"",
       "Non positive number of digits value specified: 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const auto loaded = load(std::string("<Number format=\"text\" ") + c.attributes + "/>");
    EXPECT_EQ(loaded.code, 21024u);
    EXPECT_NE(loaded.text.find(c.report), std::string::npos) << loaded.text;
  }
}

TEST(PrimitiveLoaderTest, ExplicitDecimalDefaults) {
  const auto plain =
      load("<Number format=\"text\" presentation=\"explicitDecimal\" pattern=\"#,##0.00\"/>");
  ASSERT_EQ(plain.code, 0u) << plain.text;
  const auto& number = as<VobNumberDefImpl>(plain);
  EXPECT_TRUE(number.decimalPoint().hasDefault());
  EXPECT_EQ(number.decimalPoint().value(), u'.');
  EXPECT_EQ(number.groupSeparator().value(), u',');

  const auto comma = load(
      "<Number format=\"text\" presentation=\"explicitDecimal\" pattern=\"#\" "
      "decimalPoint=\",\"/>");
  ASSERT_EQ(comma.code, 0u) << comma.text;
  EXPECT_EQ(as<VobNumberDefImpl>(comma).groupSeparator().value(), 0);
}

TEST(PrimitiveLoaderTest, WidthOfABinaryNumberIsNotSupported) {
  const auto loaded = load("<Number format=\"binary\" presentation=\"int16\" width=\"10\"/>");
  EXPECT_EQ(loaded.code, 21024u);
  EXPECT_EQ(loaded.text, "\tSchema error: property 'width' error: not supported\n");
}

TEST(PrimitiveLoaderTest, BinaryAndDateTime) {
  const auto packed = load(
      "<Number format=\"binary\" presentation=\"packedDecimal\" numberOfDigits=\"7\" "
      "byteOrder=\"bigEndian\"/>");
  ASSERT_EQ(packed.code, 0u) << packed.text;
  EXPECT_EQ(as<VobNumberDefImpl>(packed).width().value(), VobRange(4));

  const auto text = load("<Binary format=\"text\" presentation=\"base64\"/>");
  ASSERT_EQ(text.code, 0u) << text.text;
  EXPECT_EQ(as<VobBinaryDefImpl>(text).maxLineLength().value(), 76);
  const auto bad = load("<Binary format=\"text\" presentation=\"hex\" maxLineLength=\"abc\"/>");
  EXPECT_EQ(bad.code, 21024u);

  const auto date = load("<DateTime format=\"text\" presentation=\"yyyy\" cutOffYear=\"50\"/>");
  ASSERT_EQ(date.code, 0u) << date.text;
  EXPECT_EQ(as<VobDateTimeDefImpl>(date).cutOffYear().value(), 50);
  EXPECT_EQ(as<VobDateTimeDefImpl>(date).textPresentation().value(), u"yyyy");
}

TEST(PrimitiveLoaderTest, PadsPrefixesAndInlineDefinitions) {
  const auto loaded = load(
      "<String pad=\" \" codepage=\"NATIVE\"><prefix type=\"lengthTag\">"
      "<length><definition rdf:parseType=\"Inline\"><Number format=\"binary\" "
      "presentation=\"int16\"/></definition></length></prefix>"
      "<restriction value=\"A\" predicate=\"p\"/></String>");
  EXPECT_EQ(loaded.code, 21024u);
  EXPECT_NE(loaded.text.find("missing property 'tag'"), std::string::npos) << loaded.text;
}

TEST(PrimitiveLoaderTest, UnknownFormatTypesEndTheLoad) {
  const auto map = load("<Map/>");
  EXPECT_EQ(map.code, 21024u);
  EXPECT_EQ(map.text, "Unknown message format type: 'Map'");
}

TEST(PrimitiveLoaderTest, DeepInlineNestingIsRefused) {
  std::string xml;
  for (int i = 0; i < VobMfFactory::kMaxInlineDepth + 5; ++i)
    xml += "<String><pad><definition rdf:parseType=\"Inline\">";
  xml += "<String/>";
  for (int i = 0; i < VobMfFactory::kMaxInlineDepth + 5; ++i) xml += "</definition></pad></String>";
  const auto loaded = load(xml);
  EXPECT_EQ(loaded.code, 21024u);
  EXPECT_NE(loaded.text.find("nested deeper"), std::string::npos) << loaded.text;
}

}  // namespace
