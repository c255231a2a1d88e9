// Loading groups and variants from stored RDF.
#include <gtest/gtest.h>

#include "loader_test_support.h"
#include "vobmf/group_def.h"

namespace {

using loader_test::load;
using G = VobGroupDefScope;

const VobGroupDefImpl& group(const loader_test::Loaded& loaded) {
  return static_cast<const VobGroupDefImpl&>(*loaded.object);
}

TEST(GroupLoaderTest, DelimitedGroupWithItems) {
  const auto loaded = load(
      "<Group type=\"delimited\" order=\"unordered\" alignment=\"8\">"
      "<delimiter value=\",\" position=\"between\"/><items>"
      "<item definition=\"ns1:count\"/>"
      "<item definition=\"ns1:line\"><name> lines </name><occurs min=\"0\" max=\"10\" "
      "item=\"count\"/></item>"
      "<item name=\"fixed\" occurs=\"2\"><definition rdf:parseType=\"Inline\"><String/>"
      "</definition></item></items></Group>");
  ASSERT_EQ(loaded.code, 0u) << loaded.text;
  const auto& g = group(loaded);
  EXPECT_EQ(g.type().value(), G::DELIMITED);
  EXPECT_EQ(g.order().value(), G::UNORDERED);
  EXPECT_EQ(g.align().value(), G::ALIGN_8);
  EXPECT_EQ(g.delimiter().value().value().value(), u",");
  EXPECT_EQ(g.delimiterPosition().value(), G::BETWEEN);
  ASSERT_EQ(g.numItems(), 3u);
  EXPECT_EQ(g.itemAt(0).itemName(), u"count");
  EXPECT_EQ(g.itemAt(1).itemName(), u"lines");
  EXPECT_EQ(g.itemAt(1).cardinality().value(), VobRange(0, 10));
  EXPECT_EQ(g.itemAt(1).cardinalityItem().value().name(), u"count");
  EXPECT_EQ(g.itemAt(2).cardinality().value(), VobRange(2));
  EXPECT_TRUE(g.itemAt(2).definition().value().isInline());
}

TEST(GroupLoaderTest, ItemProblemsAreReported) {
  const auto loaded = load(
      "<Group type=\"fixedWidth\"><delimiter value=\",\" position=\"after\"/><items>"
      "<item definition=\"ns1:a\" name=\"A\"/><item definition=\"ns1:b\" name=\" A \"/>"
      "<item definition=\"ns1:c\" name=\"x:y\"/><item name=\"none\"/>"
      "<item definition=\"ns1:d\"><occurs min=\"5\" max=\"2\"/></item></items></Group>");
  EXPECT_EQ(loaded.code, 21024u);
  for (const char* report :
       {"duplicated item: 'A'", "property 'name' error:", "missing property 'definition'",
        "property 'occurs' error: invalid range: [5,2]", "unexpected property 'delimiter'"})
    EXPECT_NE(loaded.text.find(report), std::string::npos) << report << "\n" << loaded.text;
}

TEST(GroupLoaderTest, GroupWithoutTypeIsReported) {
  const auto loaded = load("<Group/>");
  EXPECT_EQ(loaded.code, 21024u);
  EXPECT_EQ(loaded.text, "\tSchema error: missing property 'type'\n");
}

TEST(GroupLoaderTest, VariantTypesInDocumentOrder) {
  const auto loaded = load(
      "<Variant description=\"choice\"><items><item definition=\"ns1:a\"/>"
      "<item definition=\"ns1:b\"/><item definition=\"ns1:c\"/></items></Variant>");
  ASSERT_EQ(loaded.code, 0u) << loaded.text;
  const auto& variant = static_cast<const VobVariantDefImpl&>(*loaded.object);
  ASSERT_EQ(variant.numTypes(), 3u);
  EXPECT_EQ(variant.typeAt(2).idRef().name(), u"c");

  const auto missing = load(
      "<Variant><items><item definition=\"ns1:a\"/><item rdf:parseType=\"Resource\"/>"
      "<item definition=\"ns1:c\"/>"
      "</items></Variant>");
  EXPECT_EQ(missing.code, 21024u);
  EXPECT_NE(missing.text.find("missing property 'definition'"), std::string::npos) << missing.text;
}

}  // namespace
