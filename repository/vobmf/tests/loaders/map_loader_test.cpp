// Loading message maps.
#include <gtest/gtest.h>

#include "loader_test_support.h"
#include "vobmf/map_def.h"

namespace {

loader_test::Loaded loadMap(const std::string& xml) {
  return loader_test::loadIn(VobMapDefDomain::getInstance(), xml, "320");
}

TEST(MapLoaderTest, ActionsSourceTargetAndUserFlag) {
  const auto loaded = loadMap(
      "<Map type=\"user\" source=\"ns1:in\" target=\"::out\"><actions><action>a = b</action>"
      "<action>c = d</action></actions></Map>");
  ASSERT_EQ(loaded.code, 0u) << loaded.text;
  const auto& map = static_cast<const VobMapDefImpl&>(*loaded.object);
  EXPECT_EQ(&map.domain(), &VobMapDefDomain::getInstance());
  ASSERT_EQ(map.numActions(), 2u);
  EXPECT_EQ(map.actionAt(1), u"c = d");
  EXPECT_FALSE(map.isImplicit());
  EXPECT_TRUE(map.userMap().value());
  EXPECT_EQ(map.source().value().idRef().print(), "ns1:in");
  EXPECT_EQ(map.target().value().idRef().print(), ":out");
  EXPECT_THROW(map.actionAt(2), std::out_of_range);
}

TEST(MapLoaderTest, ProblemsAreReported) {
  const auto loaded = loadMap("<Map type=\"User\" source=\"a&lt;b\"/>");
  EXPECT_EQ(loaded.code, 21024u);
  for (const char* report : {"unknown property 'type' syntax: 'User'",
                             "property 'source' error:", "missing property 'target'"})
    EXPECT_NE(loaded.text.find(report), std::string::npos) << report << "\n" << loaded.text;
  const auto implicit = loadMap("<Map source=\"ns1:in\" target=\"ns1:out\"/>");
  ASSERT_EQ(implicit.code, 0u) << implicit.text;
  EXPECT_TRUE(static_cast<const VobMapDefImpl&>(*implicit.object).isImplicit());
  EXPECT_TRUE(static_cast<const VobMapDefImpl&>(*implicit.object).userMap().hasDefault());
}

TEST(MapLoaderTest, OtherResourceTypesAreRefused) {
  const auto loaded = loadMap("<Group/>");
  EXPECT_EQ(loaded.code, 21024u);
  EXPECT_EQ(loaded.text, "Unknown message map type: 'Group'");
}

}  // namespace
