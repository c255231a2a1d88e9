// The converter in file mode, and in LDAP mode without a server: what set
// collects and what an unbound converter answers.
#include <gtest/gtest.h>
#include <ldap.h>

#include <cstdlib>
#include <string>

#include "entry_test_support.h"
#include "pylldci/conversion/pyl_entry.h"
#include "pylxtra/pyl_error_codes.h"

namespace {

using pylldci_test::RecordingControlBlock;

// Drives pylEntry through its two modes and checks what it collects and answers. In file mode the
// pairs given to set are read back through pairCount, pair, discover and getString; in LDAP mode
// the same calls build the modification array that getEntry returns. RecordingControlBlock stands
// in for a caller's control block, so a test can check both that an error was recorded and that
// none was. Text returned by getString belongs to the caller, and takeString copies and frees it
// so the expectations can compare plain strings.
std::string takeString(char* text) {
  std::string copy = text ? text : "(null)";
  std::free(text);
  return copy;
}

std::vector<std::string> namesOf(const pylAttribList& list) {
  std::vector<std::string> names;
  for (const pylAttribListEntry* e = list.head(); e; e = e->next()) names.push_back(e->attribute());
  return names;
}

TEST(EntryConverterFile, EveryValueIsKept) {
  pylEntry converter(true);
  // 300 values under one name check that repeated names are neither merged nor cut off; index 299
  // below must be the last of them.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(converter.set("member", std::to_string(i).c_str()));
  EXPECT_EQ(converter.pairCount(), 300);
  pylAttribList list;
  ASSERT_TRUE(converter.discover(nullptr, &list));
  EXPECT_EQ(list.countEntries(), 300);
  bool found = false;
  EXPECT_EQ(takeString(converter.getString(nullptr, "MEMBER", found, 299, false)), "299");
  EXPECT_TRUE(found);
  EXPECT_EQ(converter.getEntry(), nullptr);
}

TEST(EntryConverterFile, MissingValueStoredAsEmptyText) {
  pylEntry converter(true);
  converter.set("description", nullptr);
  EXPECT_EQ(converter.pair(0).second, "");
}

TEST(EntryConverterFile, DiscoverSkipsObjectClassAndDnWords) {
  pylEntry converter(true);
  for (const char* name : {"objectClass", "DN", "parent-dn", "dnsName", "cn", "entry"})
    converter.set(name, "v");
  pylAttribList list;
  ASSERT_TRUE(converter.discover(nullptr, &list));
  // Only the names that are objectClass or carry dn as a word are dropped, here DN and parent-dn.
  // The name dnsName merely starts with those letters and stays.
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"dnsName", "cn", "entry"}));
}

TEST(EntryConverterFile, GetStringCountsNamesInAnyCase) {
  RecordingControlBlock ctl;
  pylEntry converter(true);
  converter.set("cn", "first");
  converter.set("CN", "second");
  bool found = false;
  EXPECT_EQ(takeString(converter.getString(ctl.get(), "Cn", found, 1, true)), "second");
  EXPECT_TRUE(found);
  // Only indexes 0 and 1 exist, so index 2 is simply not found: empty text, found cleared and
  // nothing recorded.
  EXPECT_EQ(takeString(converter.getString(ctl.get(), "cn", found, 2, false)), "");
  EXPECT_FALSE(found);
  EXPECT_TRUE(ctl.errors.empty());
  EXPECT_EQ(takeString(converter.getString(ctl.get(), "cn", found, -1, true)), "");
  ASSERT_EQ(ctl.errors.size(), 1u);
  EXPECT_EQ(ctl.errors[0].returnCode, PYLRC_LDIF_GET_FAILURE);
  EXPECT_EQ(ctl.errors[0].opType, PYLOPTYPE_LDIF);
  EXPECT_EQ(ctl.errors[0].position, 1);
  EXPECT_EQ(ctl.errors[0].text, "cn");
}

TEST(EntryConverterLdap, EveryModificationIsKeptWithServerNames) {
  pylEntry converter;
  EXPECT_EQ(converter.getEntry(), nullptr);
  converter.set("entry", "a=b");
  for (int i = 1; i < 300; ++i) converter.set("member", nullptr);
  LDAPMod** mods = converter.getEntry();
  ASSERT_NE(mods, nullptr);
  int count = 0;
  while (mods[count]) ++count;
  EXPECT_EQ(count, 300);
  EXPECT_STREQ(mods[0]->mod_type, "dictionaryentry");
  EXPECT_EQ(mods[0]->mod_op, LDAP_MOD_ADD);
  EXPECT_STREQ(mods[0]->mod_values[0], "a=b");
  EXPECT_EQ(mods[0]->mod_values[1], nullptr);
  // The loop adds 299 members after the first element, so index 299 is the last one. Its null
  // value arrives as empty text, not as a null pointer.
  EXPECT_STREQ(mods[299]->mod_values[0], "");
  converter.reset(true);
  EXPECT_EQ(converter.getEntry(), nullptr);
  EXPECT_TRUE(converter.isFileMode());
}

TEST(EntryConverterLdap, UnboundConverterAnswersNothing) {
  RecordingControlBlock ctl;
  pylEntry converter;
  // Starts as true so that the check below proves getString clears it.
  bool found = true;
  EXPECT_EQ(takeString(converter.getString(ctl.get(), "cn", found, 0, true)), "");
  EXPECT_FALSE(found);
  EXPECT_TRUE(ctl.errors.empty());
  pylAttribList list;
  EXPECT_FALSE(converter.discover(ctl.get(), &list));
}

TEST(EntryConverter, UpdateSetsEveryElement) {
  pylEntry converter(true);
  pylAttribList list;
  list.store("cn", "a");
  list.store("sn", "b");
  EXPECT_TRUE(converter.update(nullptr, &list));
  EXPECT_EQ(converter.pairCount(), 2);
  EXPECT_EQ(converter.pair(1).first, "sn");
}

}  // namespace
