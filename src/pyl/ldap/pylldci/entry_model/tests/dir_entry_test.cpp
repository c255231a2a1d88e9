#include "pylldci/entry_model/pyl_dir_entry.h"

#include <gtest/gtest.h>

#include "entry_test_support.h"
#include "pylxtra/pyl_error_codes.h"

namespace {

using pylldci_test::Pairs;
using pylldci_test::RecordingControlBlock;
using pylldci_test::RecordingConverter;
using pylldci_test::TypedEntry;

Pairs listOf(const pylDirEntryImpl& entry) {
  Pairs out;
  for (const pylAttribListEntry* e = entry.attributes().head(); e; e = e->next())
    out.emplace_back(e->attribute(), e->value());
  return out;
}

TEST(DirEntry, FreshEntry) {
  TypedEntry entry(pylETMessageDescription);
  EXPECT_EQ(entry.getName(), nullptr);
  EXPECT_STREQ(entry.description(), "");
  EXPECT_EQ(entry.version(false), 0);
  EXPECT_FALSE(entry.isValid());
  pylDirEntryImpl bare;
  EXPECT_STREQ(bare.getName(), "");
  EXPECT_FALSE(bare.setName("x"));
}

TEST(DirEntry, SetNameRules) {
  TypedEntry entry(pylETMessageDescription);
  EXPECT_FALSE(entry.setName(nullptr));
  EXPECT_FALSE(entry.setName(""));
  EXPECT_TRUE(entry.attributes().isNULL());
  EXPECT_TRUE(entry.setName("md1"));
  EXPECT_STREQ(entry.getName(), "md1");
  EXPECT_FALSE(entry.setName(""));  // required: the empty value stays, the call fails
  EXPECT_STREQ(entry.getName(), "");
}

TEST(DirEntry, FreeFormChangeIsSeenByTypedGetter) {
  TypedEntry entry(pylETMessageDescription);
  entry.setDescription("old");
  const char* values[] = {"new", nullptr};
  entry.setAttrValue("Description", values);
  EXPECT_STREQ(entry.description(), "new");
  entry.removeAttr("description");
  EXPECT_STREQ(entry.description(), "");
  entry.set(2, "binary");  // messagetype
  entry.attributes().remove(entry.attributes().find("messagetype", 0));
  EXPECT_EQ(entry.slot(2), nullptr);
}

TEST(DirEntry, SetMemberDefaultsAndEmptyTexts) {
  TypedEntry entry(pylETMessageDescription);
  EXPECT_TRUE(entry.set(2, nullptr));  // default "text"
  EXPECT_STREQ(entry.slot(2), "text");
  EXPECT_TRUE(entry.set(2, ""));  // existing: replaced by the empty text
  EXPECT_STREQ(entry.slot(2), "");
  TypedEntry element(pylETBusinessElement);
  EXPECT_FALSE(element.set(5, ""));  // required subnet, nothing stored
  EXPECT_EQ(element.slot(5), nullptr);
  EXPECT_TRUE(element.set(10, nullptr));  // no default, not required
  EXPECT_EQ(element.slot(10), nullptr);
  EXPECT_FALSE(element.set(99, "x"));
}

TEST(DirEntry, MultiValuedRunIsKnownExportedAndRemovedTogether) {
  TypedEntry component(pylETBusinessComponent);
  component.attributes().store("element", "e1");
  component.attributes().store("element", "e2");
  component.attributes().store("element", "e3");
  component.attributes().store("elementx", "other");  // a longer name is not in the run
  component.attributes().store("element", "apart");
  EXPECT_TRUE(component.set(0, nullptr));
  char** names = nullptr;
  char** values = nullptr;
  ASSERT_EQ(component.unknowns(&names, &values), 2);
  EXPECT_STREQ(names[0], "elementx");
  EXPECT_STREQ(values[1], "apart");
  EXPECT_EQ(names[2], nullptr);

  RecordingConverter converter;
  component.setConvert(nullptr, &converter);
  EXPECT_TRUE(component.exportMember(0));
  EXPECT_EQ(converter.written, (Pairs{{"element", "e1"}, {"element", "e2"}, {"element", "e3"}}));
  EXPECT_TRUE(component.remove(0));
  EXPECT_EQ(listOf(component), (Pairs{{"elementx", "other"}, {"element", "apart"}}));
}

TEST(DirEntry, RemoveMemberRules) {
  TypedEntry startup(pylETStartup);
  startup.set(2, "host");
  EXPECT_FALSE(startup.remove(2));  // required machine
  EXPECT_STREQ(startup.slot(2), "host");
  EXPECT_FALSE(startup.remove(1));  // absent
  EXPECT_TRUE(startup.setDescription("d"));
  EXPECT_TRUE(startup.unset(static_cast<pylAttributeType>(32)));
  EXPECT_FALSE(startup.unset(static_cast<pylAttributeType>(31)));
  EXPECT_FALSE(startup.isSet(static_cast<pylAttributeType>(32)));
  EXPECT_TRUE(startup.isSet(static_cast<pylAttributeType>(20)));  // machine
}

TEST(DirEntry, ImportRaisesVersionAndExportWritesIt) {
  RecordingControlBlock ctl;
  RecordingConverter source({{"cn", "svc"}, {"version", "150"}, {"custom", "kept"}});
  TypedEntry entry(pylETMessageDescription);
  entry.setConvert(ctl.get(), &source);
  ASSERT_TRUE(entry.attr_import(ctl.get()));
  EXPECT_EQ(entry.version(true), 150);
  EXPECT_EQ(entry.version(false), 200);
  EXPECT_STREQ(entry.getName(), "svc");

  RecordingConverter target;
  entry.setConvert(ctl.get(), &target);
  ASSERT_TRUE(entry.attr_export(ctl.get()));
  EXPECT_EQ(target.written, (Pairs{{"cn", "svc"}, {"version", "200"}}));
  EXPECT_TRUE(entry.exportAll());
  EXPECT_EQ(target.written.back(), (std::pair<std::string, std::string>{"custom", "kept"}));
  EXPECT_TRUE(ctl.errors.empty());
  ASSERT_GE(ctl.events.size(), 2u);
  EXPECT_EQ(ctl.events[0], (std::pair<uint32_t, uint32_t>{20012, 1}));
  EXPECT_EQ(ctl.events[1], (std::pair<uint32_t, uint32_t>{20012, 7}));
}

TEST(DirEntry, ImportWithoutVersionStoresDefault) {
  RecordingConverter source(Pairs{{"cn", "svc"}});
  TypedEntry entry(pylETMessageDescription);
  entry.setConvert(nullptr, &source);
  ASSERT_TRUE(entry.attr_import(nullptr));
  EXPECT_EQ(entry.version(true), 0);
  EXPECT_EQ(entry.version(false), 200);
}

TEST(DirEntry, ImportWithoutCnRecordsError) {
  RecordingControlBlock ctl;
  RecordingConverter source(Pairs{{"description", "no name"}});
  TypedEntry entry(pylETMessageDescription);
  entry.setConvert(ctl.get(), &source);
  EXPECT_FALSE(entry.attr_import(ctl.get()));
  ASSERT_EQ(ctl.errors.size(), 1u);
  const auto& e = ctl.errors[0];
  EXPECT_EQ(e.returnCode, PYLRC_LDAP_INVALID_RECORD);
  EXPECT_EQ(e.opType, PYLOPTYPE_LDAP);
  EXPECT_EQ(e.reason, PYLRC_LDAP_INVALID_RECORD);
  EXPECT_EQ(e.position, 1);
  EXPECT_EQ(e.errorType, PYLETYPE_TRANSIENT);
  EXPECT_EQ(e.text, "cn");
  EXPECT_EQ(ctl.events.back(), (std::pair<uint32_t, uint32_t>{20014, 2}));
}

TEST(DirEntry, ExportWithoutNameRecordsError) {
  RecordingControlBlock ctl;
  RecordingConverter target;
  TypedEntry entry(pylETMessageDescription);
  entry.setConvert(ctl.get(), &target);
  EXPECT_FALSE(entry.attr_export(ctl.get()));
  ASSERT_EQ(ctl.errors.size(), 1u);
  EXPECT_EQ(ctl.errors[0].returnCode, PYLRC_LDAP_EXPORT_FAILURE);
  EXPECT_EQ(ctl.errors[0].position, 1);
}

TEST(DirEntry, NoConverterOrOldInterfaceLevel) {
  RecordingControlBlock ctl(3);
  TypedEntry entry(pylETMessageDescription);
  EXPECT_TRUE(entry.attr_export(ctl.get()));
  EXPECT_FALSE(entry.attr_import(ctl.get()));
  EXPECT_TRUE(ctl.events.empty());
  RecordingConverter unbound({}, false);
  entry.setConvert(ctl.get(), &unbound);
  EXPECT_FALSE(entry.attr_import(ctl.get()));
}

TEST(DirEntry, UnknownsArraysAreFreshEachCall) {
  TypedEntry entry(pylETMessageDescription);
  EXPECT_EQ(entry.unknowns(nullptr, nullptr), 0);
  entry.attributes().store("x", "1");
  char** names = nullptr;
  char** values = nullptr;
  ASSERT_EQ(entry.unknowns(&names, &values), 1);
  entry.attributes().store("y", "2");
  ASSERT_EQ(entry.unknowns(&names, &values), 2);
  EXPECT_STREQ(names[1], "y");
}

TEST(DirEntry, CopyOwnsItsMembers) {
  TypedEntry entry(pylETMessageDescription);
  entry.setName("a");
  entry.setDescription("d");
  TypedEntry copy(entry);
  entry.setDescription("changed");
  EXPECT_STREQ(copy.description(), "d");
  EXPECT_STREQ(copy.getName(), "a");
  TypedEntry other(pylETMessageDescription);
  other = entry;
  EXPECT_STREQ(other.description(), "changed");
}

TEST(DirEntry, ReservedValue) {
  struct Probe : pylDirEntryImpl {
    static bool reserved(const char* v, const char* w) { return isReservedValue(v, w); }
  };
  EXPECT_TRUE(Probe::reserved("NONE at all", "none"));
  EXPECT_FALSE(Probe::reserved("no", "none"));
  EXPECT_FALSE(Probe::reserved(nullptr, "none"));
}

}  // namespace
