/*
 * Checks how a free form sorts attributes into a known and an unknown map and what it does to
 * their values. The names given to the constructor fix what is known; a set on such a name ignores
 * ASCII case and normalises line ends, and a set on another name is refused. Unknown attributes
 * enter only through the protected calls that ReadingAdapter opens up, and these store names and
 * values as given.
 */
#include <gtest/gtest.h>

#include "vobcore/stanza/free_form.h"

namespace {

// The directory adapter's view: it sorts what it reads into the two maps.
class ReadingAdapter : public VobFreeFormAdapter {
 public:
  using VobFreeFormAdapter::isKnownAttr;
  using VobFreeFormAdapter::setUnknownAttrValues;
  using VobFreeFormAdapter::VobFreeFormAdapter;
};

// An empty list is enough to declare a name, as with cn. The tests build their own forms from this
// constant, so a set in one does not reach another.
const VobAttrMap kDeclared = {{"cn", {}}, {"mdrtype", {"Group"}}, {"description", {"d"}}};

// A refused set must leave both maps as they were. The count is 0 for an undeclared name as well
// as for an empty list; the null pointer tells them apart.
TEST(FreeForm, UndeclaredNameIsRefused) {
  VobFreeFormAdapter form(kDeclared);
  EXPECT_FALSE(form.setAttrValues("definition", {"x"}));
  EXPECT_EQ(form.getAttrValues("definition"), nullptr);
  EXPECT_EQ(form.getAttrCount("definition"), 0);
  EXPECT_EQ(form.getKnownAttrs().size(), 3u);
  EXPECT_TRUE(form.getUnknownAttrs().empty());
}

// Names are folded before the lookup and stored in lower case, but the returned map compares its
// keys by bytes. Callers that search it directly must therefore use the lower-case name.
TEST(FreeForm, KnownNamesIgnoreAsciiCase) {
  VobFreeFormAdapter form(kDeclared);
  EXPECT_TRUE(form.setAttrValues("Mdrtype", {"XmlDocument", "Group"}));
  const VobAttrValueList* values = form.getAttrValues("MDRTYPE");
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(*values, (VobAttrValueList{"XmlDocument", "Group"}));
  EXPECT_EQ(form.getKnownAttrs().count("mdrtype"), 1u);
  EXPECT_EQ(form.getKnownAttrs().count("Mdrtype"), 0u);
}

// The whole run of CRs in front of an LF goes, so CR CR LF becomes one LF, where dropping a single
// CR would leave CR LF behind. A CR with no LF after it stays.
TEST(FreeForm, LineEndsAreNormalisedOnSet) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},       {"\r\r\n", "\n"}, {"a\rb\n", "a\rb\n"}, {"\r\n\r\n", "\n\n"},
      {"no line end", "no line end"},
  };
  VobFreeFormAdapter form(kDeclared);
  for (const auto& [given, stored] : cases) {
    ASSERT_TRUE(form.setAttrValues("description", {given, given}));
    EXPECT_EQ(*form.getAttrValues("description"), (VobAttrValueList{stored, stored})) << given;
  }
}

TEST(FreeForm, SetAttrValueStoresOneValue) {
  VobFreeFormAdapter form(kDeclared);
  // The single-value call goes through the base type, yet it must follow the same rules and fill
  // the same map as the list call on the derived form.
  VobFreeForm& base = form;
  EXPECT_TRUE(base.setAttrValue("cn", "name"));
  EXPECT_EQ(*form.getAttrValues("cn"), VobAttrValueList{"name"});
  EXPECT_FALSE(base.setAttrValue("other", "x"));
  EXPECT_EQ(form.getAttrValues("other"), nullptr);
}

// Names are kept byte for byte here, so two spellings make two entries, and CR LF survives.
// getAttrValues looks among the known attributes only and does not find them.
TEST(FreeForm, UnknownAttributesKeepTheirSpelling) {
  ReadingAdapter form(kDeclared);
  EXPECT_FALSE(form.isKnownAttr("Description2"));
  EXPECT_TRUE(form.isKnownAttr("DESCRIPTION"));
  form.setUnknownAttrValues("Description2", {"a\r\nb"});
  form.setUnknownAttrValues("description2", {"c"});
  const VobAttrMap expected = {{"Description2", {"a\r\nb"}}, {"description2", {"c"}}};
  EXPECT_EQ(form.getUnknownAttrs(), expected);
  EXPECT_EQ(form.getAttrValues("description2"), nullptr);
}

TEST(FreeForm, NamesFoldingAlikeKeepTheLaterList) {
  // "CN" orders before "cn" by bytes, so "cn" comes later.
  const VobFreeFormAdapter form(VobAttrMap{{"CN", {"upper"}}, {"cn", {"lower"}}, {"Ou", {"o"}}});
  const VobAttrMap expected = {{"cn", {"lower"}}, {"ou", {"o"}}};
  EXPECT_EQ(form.getKnownAttrs(), expected);
}

// Setting an empty list clears the values but not the declaration, so the name can be set again
// later.
TEST(FreeForm, EmptyListStaysKnown) {
  VobFreeFormAdapter form(kDeclared);
  EXPECT_TRUE(form.setAttrValues("mdrtype", {}));
  ASSERT_NE(form.getAttrValues("mdrtype"), nullptr);
  EXPECT_EQ(form.getAttrCount("mdrtype"), 0);
  EXPECT_TRUE(form.setAttrValues("mdrtype", {"Group"}));
  EXPECT_EQ(form.getAttrCount("mdrtype"), 1);
}

TEST(FreeForm, CopiesCarryEverything) {
  ReadingAdapter form(kDeclared);
  form.setDn("cn=x,dc=Vela");
  form.setObjectclass("MetaDataEntry");
  form.setUnknownAttrValues("Other", {"v"});
  const VobFreeFormAdapter copy = form;
  EXPECT_EQ(copy.getDn(), "cn=x,dc=Vela");
  EXPECT_EQ(copy.getObjectclass(), "MetaDataEntry");
  EXPECT_EQ(copy.getKnownAttrs(), form.getKnownAttrs());
  EXPECT_EQ(copy.getUnknownAttrs(), form.getUnknownAttrs());
  const VobFreeFormAdapter empty;
  EXPECT_EQ(empty.getDn(), "");
  EXPECT_TRUE(empty.getKnownAttrs().empty());
}

}  // namespace
