/*
 * Exercises pylFreeFormImpl, an entry made of a DN, an object class and an ordered attribute list.
 * Entries are built from text, from fake flat-file objects or from a null LDAP handle, then
 * changed through the entry's own methods or directly through attributes(). The tests fix two
 * rules that run through the class: a managed cn follows the DN and refuses outside edits, and
 * names are listed by exact spelling but looked up without regard to case. The later tests turn
 * entries into LDAPMod arrays, whose records and array have separate owners.
 */
#include "pylldci/entry_model/pyl_free_form.h"

#include <gtest/gtest.h>

#include <ldap.h>
#include "flat_file_fakes.h"

#include <set>
#include <string>
#include <vector>

namespace {

using pylldci_test::FakeFlatFileAttribute;
using pylldci_test::FakeFlatFileObject;

// Accepts a null array as well as an empty one, so "no such attribute" and "no values" both come
// back as an empty vector.
std::vector<std::string> texts(const char** array) {
  std::vector<std::string> out;
  for (; array && *array; ++array) out.emplace_back(*array);
  return out;
}

// Walks the raw list, so the result shows the stored order and spelling that the name lookups
// would hide.
std::vector<std::string> order(const pylFreeFormImpl& entry) {
  std::vector<std::string> out;
  for (const pylAttribListEntry* e = entry.attributes().head(); e; e = e->next())
    out.push_back(std::string(e->attribute()) + "=" + e->value());
  return out;
}

TEST(FreeForm, BuiltFromDnAndObjectClass) {
  pylFreeFormImpl entry("cn=abc,o=x", "person", true);
  EXPECT_EQ(order(entry), (std::vector<std::string>{"objectClass=person", "cn=abc"}));
  EXPECT_FALSE(entry.isNULL());
  EXPECT_STREQ(entry.getObjectclass(), "person");
  EXPECT_TRUE(pylFreeFormImpl().isNULL());
}

TEST(FreeForm, ManagedCnCannotBeTouched) {
  pylFreeFormImpl entry("cn=abc,o=x", "person", true);
  const char* values[] = {"z", nullptr};
  EXPECT_FALSE(entry.addAttr("CN", values));
  EXPECT_FALSE(entry.removeAttr("CN"));
  EXPECT_FALSE(entry.setAttrValue("CN", values));
  EXPECT_EQ(entry.getAttrCount("cn"), 1);
  // Once the cn is no longer managed, the same call that was refused above succeeds.
  entry.manageCn(false);
  EXPECT_TRUE(entry.addAttr("CN", values));
}

TEST(FreeForm, SetDnReplacesManagedCn) {
  pylFreeFormImpl entry("cn=abc,o=x", "person", true);
  // Storing through the list bypasses the refusal that addAttr() would give. The second value
  // differs from the managed "abc" just in case, which shows that setDN() removes the exact old
  // value: "Abc" stays and "xyz" is added behind it.
  entry.attributes().store("cn", "Abc");
  EXPECT_TRUE(entry.setDN("cn=xyz,o=x"));
  EXPECT_EQ(texts(entry.getAttrValue("cn")), (std::vector<std::string>{"Abc", "xyz"}));
  EXPECT_STREQ(entry.getDN(), "cn=xyz,o=x");
}

TEST(FreeForm, CnOfDnIsUnescaped) {
  struct Case {
    const char* dn;
    const char* cn;  // null: no cn attribute
  };
  // Both escape forms, "\," and "\2c", decode to a comma. An upper-case "CN" and an empty value
  // yield no cn attribute, a "+" ends the value of the first part, and surrounding spaces are
  // kept.
  const Case cases[] = {
      {"cn=a\\,b,o=x", "a,b"}, {"cn=a\\2cb", "a,b"},   {"CN=abc,o=x", nullptr},
      {"cn=", nullptr},        {"cn=x+sn=y,o=z", "x"}, {"cn= padded ,o=x", " padded "},
  };
  for (const Case& c : cases) {
    pylFreeFormImpl entry(c.dn, "person", true);
    const char** values = entry.getAttrValue("cn");
    if (c.cn)
      EXPECT_EQ(texts(values), (std::vector<std::string>{c.cn})) << c.dn;
    else
      EXPECT_TRUE(texts(values).empty()) << c.dn;
  }
}

TEST(FreeForm, NamesKeepCaseValuesFoldIt) {
  pylFreeFormImpl entry(false);
  const char* one[] = {"1", nullptr};
  const char* two[] = {"2", nullptr};
  const char* three[] = {"3", nullptr};
  entry.addAttr("cn", one);
  entry.addAttr("CN", two);
  entry.addAttr("cn", three);
  // Names are told apart by spelling, so two are listed, yet looking up "cn" collects the values
  // of both spellings: 1, 2 and 3.
  EXPECT_EQ(texts(entry.getAttrNames()), (std::vector<std::string>{"cn", "CN"}));
  EXPECT_EQ(entry.countAttrs(), 2);
  EXPECT_EQ(texts(entry.getAttrValue("cn")).size(), 3u);
  EXPECT_EQ(pylFreeFormImpl(false).countAttrs(), 0);
}

TEST(FreeForm, NamesFollowChangesMadeThroughTheList) {
  pylFreeFormImpl entry(false);
  const char* one[] = {"1", nullptr};
  entry.addAttr("a", one);
  // Counting before the change matters: a name list kept from this call would still give 1 after
  // the store below.
  EXPECT_EQ(entry.countAttrs(), 1);
  entry.attributes().store("b", "2");  // as typed entries do
  EXPECT_EQ(entry.countAttrs(), 2);
  EXPECT_EQ(texts(entry.getAttrNames()), (std::vector<std::string>{"a", "b"}));
}

TEST(FreeForm, GetAttributeAndSingleAttr) {
  pylFreeFormImpl entry("cn=abc,o=x", "person", true);
  const char* name = nullptr;
  const char** values = nullptr;
  // Positions start at 1. This entry has two attributes, so 0 and 3 are both out of range and 2 is
  // the cn.
  EXPECT_FALSE(entry.getAttribute(0, name, values));
  EXPECT_FALSE(entry.getAttribute(3, name, values));
  ASSERT_TRUE(entry.getAttribute(2, name, values));
  EXPECT_STREQ(name, "cn");
  EXPECT_EQ(texts(values), (std::vector<std::string>{"abc"}));
  const char* value = nullptr;
  EXPECT_FALSE(entry.getSingleAttr(0, name, value));
  EXPECT_FALSE(entry.getSingleAttr(3, name, value));
  ASSERT_TRUE(entry.getSingleAttr(1, name, value));
  EXPECT_STREQ(value, "person");
}

TEST(FreeForm, CopiesAreDeepAndCompareByDnAndClass) {
  pylFreeFormImpl a("cn=abc,o=x", "person", true);
  pylFreeFormImpl b(a);
  const char* v[] = {"more", nullptr};
  b.addAttr("description", v);
  EXPECT_EQ(a.getAttrCount("description"), 0);
  // The added description does not count, since comparison looks at the DN and the object class
  // alone.
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a <= b);
  EXPECT_FALSE(a < b);
  pylFreeFormImpl c(false);
  c = b;
  EXPECT_EQ(c.getAttrCount("description"), 1);
  // c was constructed with false, so assignment carries the managed state over along with the
  // attributes.
  EXPECT_TRUE(c.cnManaged());
  c.setObjectclass("device");
  EXPECT_TRUE(c != b);
  EXPECT_EQ(texts(c.getAttrValue("objectclass")), (std::vector<std::string>{"device"}));
}

TEST(FreeForm, FilterEscapesObjectClass) {
  pylFreeFormImpl entry("cn=a", "we(ird)*", false);
  // The caller owns the returned array and must free it with delete[], which the unique_ptr does
  // here.
  std::unique_ptr<char[]> filter(entry.filter());
  EXPECT_STREQ(filter.get(), "objectclass=we\\28ird\\29\\2a");
}

TEST(FreeForm, CopyAttrsFoldsCaseVariants) {
  pylFreeFormImpl entry(false);
  const char* a[] = {"1", "2", nullptr};
  const char* b[] = {"3", nullptr};
  entry.addAttr("cn", a);
  entry.addAttr("CN", b);
  entry.addAttr("sn", b);
  // countAttrs() gives 3 because "cn" and "CN" count separately, so there are three slots and a
  // terminator. The slots start as a non-null dummy, which proves that copyAttrsTo() itself clears
  // the slot left over when the two spellings merge into one record.
  std::vector<LDAPMod*> mods(entry.countAttrs() + 1, reinterpret_cast<LDAPMod*>(0x1));
  mods.back() = nullptr;
  LDAPMod** array = mods.data();
  ASSERT_TRUE(entry.copyAttrsTo(array, LDAP_MOD_REPLACE));
  ASSERT_NE(mods[0], nullptr);
  EXPECT_STREQ(mods[0]->mod_type, "cn");
  EXPECT_EQ(texts(const_cast<const char**>(mods[0]->mod_vals.modv_strvals)),
            (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(mods[0]->mod_op, LDAP_MOD_REPLACE);
  EXPECT_STREQ(mods[1]->mod_type, "sn");
  EXPECT_EQ(mods[2], nullptr);
  // The vector owns the array, so false is passed here; the array produced by getAttrsToDelete()
  // is released with true.
  pylFreeLdapMods(array, false);
}

TEST(FreeForm, DeleteRecordsForDroppedNames) {
  pylFreeFormImpl before(false), after(false);
  const char* v[] = {"v", nullptr};
  before.addAttr("a", v);
  before.addAttr("b", v);
  before.addAttr("B", v);
  after.addAttr("A", v);
  after.addAttr("c", v);
  LDAPMod** mods = nullptr;
  ASSERT_TRUE(before.getAttrsToDelete(mods, after));
  ASSERT_NE(mods, nullptr);
  // "a" survives as "A", and "c" exists only in the newer entry, so neither needs a record. The
  // dropped "b" and "B" share one.
  EXPECT_STREQ(mods[0]->mod_type, "b");
  EXPECT_EQ(mods[0]->mod_op, LDAP_MOD_DELETE);
  // In LDAP, a delete without values removes the whole attribute.
  EXPECT_EQ(mods[0]->mod_vals.modv_strvals, nullptr);
  EXPECT_EQ(mods[1], nullptr);
  pylFreeLdapMods(mods, true);
  LDAPMod** none = nullptr;
  // Nothing to delete is a success, reported by true with the array still null.
  EXPECT_TRUE(after.getAttrsToDelete(none, after));
  EXPECT_EQ(none, nullptr);
}

TEST(FreeForm, LoadsFlatFileObjects) {
  FakeFlatFileAttribute p{">p", "o=x", nullptr};
  FakeFlatFileAttribute dn{"dn", "cn=a,o=x", &p};
  FakeFlatFileAttribute cn{"cn", "a", &dn};
  FakeFlatFileAttribute oc{"objectclass", "Node", &cn};
  FakeFlatFileObject complete{"cn=a,o=x", "Node", &oc};
  pylFreeFormImpl entry(true);
  entry.loadFlatFileObject(&complete);
  // The ">p" and "dn" items of the chain do not become attributes; the DN is kept apart from the
  // list.
  EXPECT_EQ(order(entry), (std::vector<std::string>{"objectclass=Node", "cn=a"}));
  EXPECT_STREQ(entry.getDN(), "cn=a,o=x");
  EXPECT_TRUE(entry.cnManaged());

  // Without an object class nothing is taken over: the list and DN stay empty, and the managed
  // state is false although the constructor was given true.
  FakeFlatFileObject noClass{"cn=a,o=x", nullptr, &oc};
  pylFreeFormImpl incomplete(true);
  incomplete.loadFlatFileObject(&noClass);
  EXPECT_TRUE(incomplete.attributes().isNULL());
  EXPECT_STREQ(incomplete.getDN(), "");
  EXPECT_FALSE(incomplete.cnManaged());
}

TEST(FreeForm, LdapConstructorWithoutHandleIsEmpty) {
  pylFreeFormImpl entry(static_cast<st_ldapcext*>(nullptr), nullptr, true);
  EXPECT_TRUE(entry.isNULL());
  EXPECT_FALSE(entry.cnManaged());
}

TEST(FreeForm, DisplayMasksSecrets) {
  pylFreeFormImpl entry("cn=a", "Node", true);
  const char* v[] = {"topsecret", nullptr};
  entry.addAttr("sendkey", v);
  testing::internal::CaptureStdout();
  entry.Display();
  std::string out = testing::internal::GetCapturedStdout();
  // rfind() with position 0 can match only at the start, so this checks the heading as a prefix.
  EXPECT_EQ(out.rfind("\nStanza Name: cn=a,\nStanza type: Node,\nStanza Attribute:", 0), 0u);
  EXPECT_EQ(out.find("topsecret"), std::string::npos);
}

}  // namespace
