// Repeated properties of a stored definition (actions, items, functions,
// arguments, ...) are bounded per resource: the bound itself loads, one
// more refuses the definition at once.
#include <gtest/gtest.h>

#include <string>

#include "loader_test_support.h"
#include "vobmf/def_domains.h"
#include "vobmf/map_def.h"
#include "vobmf/primitive_def.h"
#include "vobmf/range.h"

namespace {

struct RepeatCase {
  const char* label;
  const VobDomain& domain;
  const char* before;
  const char* repeated;  // '#' stands for the occurrence's number
  const char* after;
  const char* property;
};

std::string repeated(const RepeatCase& c, uint32_t count) {
  std::string xml = c.before;
  for (uint32_t i = 0; i < count; ++i) {
    std::string one = c.repeated;
    if (const size_t at = one.find('#'); at != std::string::npos)
      one.replace(at, 1, std::to_string(i));
    xml += one;
  }
  return xml + c.after;
}

TEST(RepeatBoundTest, EachRepeatedPropertyLoadsUpToTheBoundAndNoFurther) {
  const VobDomain& formats = VobDataDefDomain::getInstance();
  const RepeatCase cases[] = {
      {"map actions", VobMapDefDomain::getInstance(),
       "<Map source=\"ns1:in\" target=\"ns1:out\"><actions>", "<action>a = b</action>",
       "</actions></Map>", "action"},
      {"group items", formats, "<Group type=\"fixedWidth\"><items>",
       "<item definition=\"ns1:a\" name=\"i#\"/>", "</items></Group>", "item"},
      {"variant items", formats, "<Variant><items>", "<item definition=\"ns1:a\"/>",
       "</items></Variant>", "item"},
      {"functions", VobFuncLibDefDomain::getInstance(), "<FunctionLibrary>",
       "<function name=\"f#\"/>", "</FunctionLibrary>", "function"},
      {"arguments", VobFuncLibDefDomain::getInstance(), "<FunctionLibrary><function name=\"f\">",
       "<arg name=\"a#\"/>", "</function></FunctionLibrary>", "arg"},
      {"value types", VobFuncLibDefDomain::getInstance(),
       "<FunctionLibrary><function name=\"f\"><arg name=\"a\">", "<type>string</type>",
       "</arg></function></FunctionLibrary>", "type"},
      {"restriction values", formats, "<String><restriction>", "<value>v#</value>",
       "</restriction></String>", "value"},
      {"restriction predicates", formats, "<String><restriction>", "<predicate>p#</predicate>",
       "</restriction></String>", "predicate"},
      {"additional schemas", formats, "<XmlDocument docName=\"O\" xmlSchema=\"urn:o\">",
       "<additionalXmlSchema>urn:a#</additionalXmlSchema>", "</XmlDocument>",
       "additionalXmlSchema"},
  };
  constexpr uint32_t kBound = 5;
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto within = loader_test::loadIn(c.domain, repeated(c, kBound), "320", kBound);
    EXPECT_EQ(within.code, 0u) << within.text;
    const auto past = loader_test::loadIn(c.domain, repeated(c, kBound + 1), "320", kBound);
    EXPECT_EQ(past.code, 21024u);
    EXPECT_EQ(past.text,
              "Invalid RDF resource: more than 5 '" + std::string(c.property) + "' properties");
  }
}

// The default bound is far above what real maps hold.
TEST(RepeatBoundTest, AMapOfFiftyThousandActionsLoads) {
  const RepeatCase map{"map",
                       VobMapDefDomain::getInstance(),
                       "<Map source=\"ns1:in\" target=\"ns1:out\"><actions>",
                       "<action>f# = g</action>",
                       "</actions></Map>",
                       "action"};
  const auto loaded = loader_test::loadIn(map.domain, repeated(map, 50000), "320");
  ASSERT_EQ(loaded.code, 0u) << loaded.text;
  const auto& def = static_cast<const VobMapDefImpl&>(*loaded.object);
  ASSERT_EQ(def.numActions(), 50000u);
  EXPECT_EQ(def.actionAt(49999), u"f49999 = g");
}

// Values and predicates are read in turn, a value first, whatever the
// stored order: a list that holds all of one kind first reads the same.
TEST(RepeatBoundTest, ValuesAndPredicatesAreReadInTurn) {
  std::string xml = "<String><restriction>";
  for (int i = 0; i < 3000; ++i) xml += "<predicate>p" + std::to_string(i) + "</predicate>";
  for (int i = 0; i < 3000; ++i) xml += "<value>v" + std::to_string(i) + "</value>";
  const auto loaded = loader_test::load(xml + "</restriction></String>");
  ASSERT_EQ(loaded.code, 0u) << loaded.text;
  const auto& list = static_cast<const VobStringDefImpl&>(*loaded.object).restriction().list();
  ASSERT_EQ(list.size(), 6000u);
  int i = 0;
  for (const VobRestrictionItem& item : list) {
    const bool value = i % 2 == 0;
    const std::u16string expected =
        (value ? u"v" : u"p") +
        vobToUnicode(std::to_string(i / 2).c_str(), VOB_NUL_TERMINATED, false);
    ASSERT_EQ(item.type(), value ? VobRestrictionItem::VALUE : VobRestrictionItem::PREDICATE) << i;
    ASSERT_EQ(item.data(), expected) << i;
    ++i;
  }
}

}  // namespace
