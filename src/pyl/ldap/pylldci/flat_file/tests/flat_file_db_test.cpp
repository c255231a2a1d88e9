// Loading the flat-file store, looking objects up, adding, removing,
// renaming and scanning them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ldapcore/dn.h"
#include "pylldci/flat_file/flat_file_db.h"
#include "pylldci/flat_file/pyl_hashtable.h"
#include "pylxtra/pyl_error_codes.h"
#include "store_test_support.h"

namespace {

using namespace pylldci_test;
using Values = std::vector<std::pair<std::string, std::string>>;

// Six records in an order the tests rely on: b1 is at index 3. No record exists for dc=Node, the
// parent of n1, and one cn has an escaped comma in its DN.
constexpr const char* kTree =
    "dn: o=example\nobjectclass: organization\no: example\n\n"
    "dn: dc=Vela,o=example\nobjectclass: domain\n\n"
    "dn: dc=Bridge,dc=Vela,o=example\nobjectclass: domain\n\n"
    "dn: cn=b1,dc=Bridge,dc=Vela,o=example\nobjectclass: Bridge\ncn: b1\n\n"
    "dn: cn=b\\,2,dc=Bridge,dc=Vela,o=example\nobjectclass: Bridge\ncn: b,2\n\n"
    "dn: cn=n1,dc=Node,dc=Vela,o=example\nobjectclass: Node\ncn: n1\n";

// A null argument leaves that attribute out, which is how the tests get incomplete objects. The
// caller receives a bare pointer and must hand it to a store or hold it in a unique_ptr.
FFObject* makeObject(const char* dn, const char* objectClass, const char* cn = nullptr) {
  auto* object = new FFObject;
  if (dn) object->AddAttribute(nullptr, new FFAttribute("dn", dn));
  if (objectClass) object->AddAttribute(nullptr, new FFAttribute("objectclass", objectClass));
  if (cn) object->AddAttribute(nullptr, new FFAttribute("cn", cn));
  return object;
}

// A table built over a store holds every object under its DN, whatever
// the case it is asked in, and the first of equal DNs counts.
TEST(FlatFileIndex, ATableOverTheStoreFindsEveryObject) {
  TempFolder folder;
  auto store = loadStore(folder, kTree);
  ASSERT_TRUE(store);
  ASSERT_EQ(store->count(), 6);
  // Starts from a single bucket, from as many as there are objects, and from far more than needed.
  // The answers must not depend on it.
  for (int32_t buckets : {1, 6, 64}) {
    pylHashtable table(*store, buckets);
    EXPECT_EQ(table.size(), 6) << buckets;
    for (FFObject* object = store->head(); object; object = object->next()) {
      // The table is asked with the dnKey form of a DN and not with the DN as written, so building
      // it and searching it must use the same form.
      EXPECT_EQ(table.getHashEntry(ldapcore::dnKey(object->getDn()).c_str()), object)
          << object->getDn();
    }
    // The same DN in another case must lead to the very object that the store itself finds.
    EXPECT_EQ(table.getHashEntry(ldapcore::dnKey("CN=B1,DC=bridge,DC=vela,O=EXAMPLE").c_str()),
              store->FindObject("cn=b1,dc=Bridge,dc=Vela,o=example"));
    EXPECT_EQ(table.getHashEntry(ldapcore::dnKey("cn=none,o=example").c_str()), nullptr);
  }
}

// Empty text, blank lines and comments hold no record, and a load that finds none fails. The
// position tells the causes apart: 4 here, 2 for a missing file and 3 for an oversized record.
TEST(FlatFileLoad, FilesWithoutObjectsFail) {
  for (const char* text : {"", "\n\n", "# only a comment\n\n# and another\n"}) {
    // A fresh folder and control block for each text, so the count of one error applies to that
    // text alone.
    TempFolder folder;
    RecordingControlBlock ctl;
    EXPECT_EQ(loadStore(folder, text, ctl.get()), nullptr);
    ASSERT_EQ(ctl.errors.size(), 1u) << text;
    EXPECT_EQ(ctl.errors[0].returnCode, PYLRC_LDIF_OPEN_FAILURE);
    EXPECT_EQ(ctl.errors[0].reason, PYLRC_LDIF_READ_FAILURE);
    EXPECT_EQ(ctl.errors[0].position, 4);
    EXPECT_EQ(ctl.errors[0].opType, PYLOPTYPE_LDIF);
  }
}

// The file is never created, so the load stops at its name and reports that one error.
TEST(FlatFileLoad, MissingFileIsReported) {
  TempFolder folder;
  RecordingControlBlock ctl;
  FlatFileDB store;
  EXPECT_FALSE(store.Load(ctl.get(), folder.path("none.ldif").c_str(), nullptr));
  ASSERT_EQ(ctl.errors.size(), 1u);
  EXPECT_EQ(ctl.errors[0].position, 2);
  EXPECT_EQ(ctl.errors[0].text, "Filename not found");
}

// A comment line does not end a record. A continuation line loses one leading blank, so "one"
// followed by two blanks and "two" reads as "one two". The last record counts although no line end
// follows it.
TEST(FlatFileLoad, RecordsCommentsAndContinuations) {
  TempFolder folder;
  auto store =
      loadStore(folder,
                "dn: cn=a,dc=x\n# a comment inside\nobjectclass: top\ndescription: one\n  two\n"
                "\ndn: cn=b,dc=x\nobjectclass: top");
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(storeDns(*store), (std::vector<std::string>{"cn=a,dc=x", "cn=b,dc=x"}));
  FFValueScan scan;
  const char* name = nullptr;
  FFObject* a = store->FindObject("cn=a,dc=x");
  // A value scan must be started with the attribute name before NextValue is asked. The scan keeps
  // the place between calls.
  a->StartValueScan(scan, "description");
  EXPECT_STREQ(a->NextValue(scan, name), "one two");
}

// The carriage return must go before lines are judged. Left in place, the line between the records
// would not be empty and the cn would read "a" plus a control character.
TEST(FlatFileLoad, CarriageReturnLineEndsLoad) {
  TempFolder folder;
  auto store = loadStore(
      folder,
      "dn: cn=a,dc=x\r\nobjectclass: top\r\ncn: a\r\n\r\ndn: cn=b,dc=x\r\nobjectclass: top\r\n");
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(storeDns(*store), (std::vector<std::string>{"cn=a,dc=x", "cn=b,dc=x"}));
  EXPECT_STREQ(store->FindObject("cn=a,dc=x")->getCn(), "a");
}

TEST(FlatFileLoad, BadLinesAreReportedByNameOnlyAndSkipped) {
  TempFolder folder;
  RecordingControlBlock ctl;
  // Capturing starts before the load, so that anything the load prints is seen. It has to be ended
  // by GetCapturedStderr.
  testing::internal::CaptureStderr();
  auto store = loadStore(folder,
                         "dn: cn=a,dc=x\nobjectclass: top\ncn:\nuserPassword:: !!secret!!\n"
                         "photo:< file:///etc/passwd\nnocolonsecret\nsn: kept\n",
                         ctl.get());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_NE(store, nullptr);
  std::vector<std::string> reported;
  for (const RecordedError& e : ctl.errors) {
    EXPECT_EQ(e.returnCode, PYLRC_LDIF_INVALID_ATTR_FAILURE);
    EXPECT_EQ(e.position, 2);
    reported.push_back(e.text);
  }
  EXPECT_EQ(reported, (std::vector<std::string>{"cn", "userPassword", "photo",
                                                folder.path("dir.ldif") + ":6"}));
  FFObject* a = store->FindObject("cn=a,dc=x");
  ASSERT_NE(a, nullptr);
  // The cn line without a value adds no attribute, so the answer is null and not an empty text.
  EXPECT_EQ(a->getCn(), nullptr);
  EXPECT_EQ(valuesOf(*a), (Values{{"dn", "cn=a,dc=x"}, {"objectclass", "top"}, {"sn", "kept"}}));
}

// A line without an attribute name is told by its file and line (a folded
// line by where it begins) and stays out of the entry, so a save writes
// back only what the next load reads the same.
TEST(FlatFileLoad, LineWithoutANameIsReportedByLineAndNeverSaved) {
  TempFolder folder;
  RecordingControlBlock ctl;
  auto store = loadStore(folder,
                         "# head\ndn: cn=a,dc=x\nobjectclass: top\ndescription: one\n two\n"
                         ": junk\n  folded\nsn: kept\nnocolon\n",
                         ctl.get(), "dir.ldif");
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(ctl.errors.size(), 2u);
  EXPECT_EQ(ctl.errors[0].returnCode, PYLRC_LDIF_INVALID_ATTR_FAILURE);
  EXPECT_EQ(ctl.errors[0].text, folder.path("dir.ldif") + ":6");
  EXPECT_EQ(ctl.errors[1].text, folder.path("dir.ldif") + ":9");
  // The attribute order is the store's own: compared as sets.
  auto sorted = [](Values values) {
    std::sort(values.begin(), values.end());
    return values;
  };
  // The continuation has one leading blank, which is dropped, so "one" and "two" join without a
  // gap.
  const Values kept{
      {"description", "onetwo"}, {"dn", "cn=a,dc=x"}, {"objectclass", "top"}, {"sn", "kept"}};
  EXPECT_EQ(sorted(valuesOf(*store->FindObject("cn=a,dc=x"))), kept);
  ASSERT_TRUE(store->Save(true, nullptr));
  EXPECT_EQ(readFile(folder.path("dir.ldif")).find(": junk"), std::string::npos);
  FlatFileDB again;
  // Loads the saved file into a second store, so the comparison sees what was written and not what
  // is still in memory.
  ASSERT_TRUE(again.Load(nullptr, folder.path("dir.ldif").c_str(), nullptr));
  EXPECT_EQ(sorted(valuesOf(*again.FindObject("cn=a,dc=x"))), kept);
}

// A record from which no DN can be read is reported with the file and its
// first line and left out, so that a save never writes what a load cannot
// read again.
TEST(FlatFileLoad, UnreadableRecordsAreReportedAndNeverSaved) {
  TempFolder folder;
  RecordingControlBlock ctl;
  auto store = loadStore(folder,
                         "garbage line\n\n# a comment\ndn: cn=a,dc=x\nobjectclass: top\n\n"
                         "%%% junk\nmore junk\n",
                         ctl.get());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->count(), 1);
  std::vector<std::string> unreadable;
  // Picks out the reports about whole records; those with other codes are passed over.
  for (const RecordedError& e : ctl.errors)
    if (e.returnCode == PYLRC_LDIF_READ_FAILURE) {
      EXPECT_EQ(e.position, 5);
      unreadable.push_back(e.text);
    }
  EXPECT_EQ(unreadable, (std::vector<std::string>{folder.path("dir.ldif") + ":1",
                                                  folder.path("dir.ldif") + ":7"}));
  ASSERT_TRUE(store->Save(true, nullptr));
  // The exact text shows that the comment is lost as well as the junk: a save writes the entries
  // and does not preserve the file around them.
  EXPECT_EQ(readFile(folder.path("dir.ldif")), "dn: cn=a,dc=x\nobjectclass: top\n\n");
  FlatFileDB again;
  EXPECT_TRUE(again.Load(nullptr, folder.path("dir.ldif").c_str(), nullptr));
  EXPECT_EQ(again.count(), 1);
}

// "more: junk" has a name and a value but gives no DN. With no record left, the load fails as it
// does for an empty file, and that failure is reported last, after any reports on the records.
TEST(FlatFileLoad, AFileOfJunkRecordsDoesNotLoad) {
  TempFolder folder;
  RecordingControlBlock ctl;
  EXPECT_EQ(loadStore(folder, "junk\n\nmore: junk\n", ctl.get()), nullptr);
  ASSERT_FALSE(ctl.errors.empty());
  EXPECT_EQ(ctl.errors.back().returnCode, PYLRC_LDIF_OPEN_FAILURE);
  EXPECT_EQ(ctl.errors.back().reason, PYLRC_LDIF_READ_FAILURE);
}

// Loading accepts equal DNs and keeps both objects, but lookups answer the first. Adding is
// stricter and refuses a DN that is already there, even when it differs in case and in a blank
// after the comma.
TEST(FlatFileLoad, DuplicateDnsBothLoadAndTheFirstIsFound) {
  TempFolder folder;
  RecordingControlBlock ctl;
  auto store = loadStore(
      folder, "dn: cn=a,dc=x\nobjectclass: first\n\ndn: CN=A,dc=x\nobjectclass: second\n");
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->count(), 2);
  EXPECT_STREQ(store->FindObject("cn=a,dc=x")->getObjectClass(), "first");
  // A refused object stays with the caller, so the unique_ptr still has to free it.
  std::unique_ptr<FFObject> third(makeObject("cn=a, dc=X", "third"));
  EXPECT_FALSE(store->AddObject(ctl.get(), third.get()));
  ASSERT_EQ(ctl.errors.size(), 1u);
  EXPECT_EQ(ctl.errors[0].returnCode, PYLRC_LDIF_ADD_FAILURE);
  EXPECT_EQ(ctl.errors[0].text, "Attempted to add duplicate object");
  // Removing the first makes the second the one found.
  EXPECT_TRUE(store->RemoveObject(store->FindObject("cn=a,dc=x")));
  // The index must fall back to the second object. Dropping the whole key with the first would
  // leave an object that is in the list but can't be found.
  EXPECT_STREQ(store->FindObject("cn=a,dc=x")->getObjectClass(), "second");
}

// A DN with a single part has a null parent, not an empty one. The escaped comma belongs to the
// cn, so the parent starts after the second comma. An object without an objectclass is incomplete.
TEST(FlatFileObjects, ParentAndTypeArePickedOut) {
  std::unique_ptr<FFObject> plain(makeObject("dc=top", "domain"));
  EXPECT_EQ(plain->getParent(), nullptr);
  EXPECT_EQ(plain->type(), 19);
  std::unique_ptr<FFObject> escaped(makeObject("cn=a\\,b,dc=x", "BusinessService", "a,b"));
  EXPECT_STREQ(escaped->getParent(), "dc=x");
  EXPECT_EQ(escaped->type(), 1);
  EXPECT_FALSE(escaped->isIncomplete());
  std::unique_ptr<FFObject> noClass(makeObject("cn=a", nullptr));
  EXPECT_TRUE(noClass->isIncomplete());
}

// Removing the only object must clear both ends of the list. Removing the last one must move the
// end back to cn=b, or cn=d would be linked behind an object that is gone.
TEST(FlatFileStore, RemovingKeepsTheListWhole) {
  FlatFileDB store;
  FFObject* only = makeObject("cn=a", "top");
  ASSERT_TRUE(store.AddObject(nullptr, only));
  EXPECT_TRUE(store.RemoveObject(only));
  EXPECT_EQ(store.head(), nullptr);
  ASSERT_TRUE(store.AddObject(nullptr, makeObject("cn=b", "top")));
  ASSERT_TRUE(store.AddObject(nullptr, makeObject("cn=c", "top")));
  EXPECT_TRUE(store.RemoveObject(store.FindObject("cn=c")));
  ASSERT_TRUE(store.AddObject(nullptr, makeObject("cn=d", "top")));
  EXPECT_EQ(storeDns(store), (std::vector<std::string>{"cn=b", "cn=d"}));
  EXPECT_EQ(store.count(), 2);
}

// An object without an objectclass can be added but not removed again, and the refusal leaves the
// count as it was. An object that was never added is refused too.
TEST(FlatFileStore, IncompleteObjectsAreNotRemoved) {
  FlatFileDB store;
  FFObject* noClass = makeObject("cn=a", nullptr);
  ASSERT_TRUE(store.AddObject(nullptr, noClass));
  EXPECT_FALSE(store.RemoveObject(noClass));
  EXPECT_EQ(store.count(), 1);
  FFObject outside;
  EXPECT_FALSE(store.RemoveObject(&outside));
}

TEST(FlatFileStore, RenameMovesTheIndexAndKeepsThePlace) {
  TempFolder folder;
  auto store = loadStore(folder, kTree);
  ASSERT_NE(store, nullptr);
  // The arguments that follow are the old cn and DN, then the new ones. The new DN also has
  // another parent, so the object moves from Bridge to Node.
  FFObject* b1 = store->FindObject("cn=b1,dc=Bridge,dc=Vela,o=example");
  ASSERT_TRUE(store->RenameObject(nullptr, b1, "b1", "cn=b1,dc=Bridge,dc=Vela,o=example", "b9",
                                  "cn=b9,dc=Node,dc=Vela,o=example"));
  EXPECT_EQ(store->FindObject("cn=b1,dc=Bridge,dc=Vela,o=example"), nullptr);
  // Still the same object under the new DN, so pointers to it stay valid across a rename.
  EXPECT_EQ(store->FindObject("cn=b9,dc=node,dc=vela,o=example"), b1);
  EXPECT_STREQ(b1->getCn(), "b9");
  EXPECT_STREQ(b1->getParent(), "dc=Node,dc=Vela,o=example");
  EXPECT_EQ(dnsOf(store->Children("dc=Bridge,dc=Vela,o=example")),
            (std::vector<std::string>{"cn=b\\,2,dc=Bridge,dc=Vela,o=example"}));
  // b9 comes before n1 because a renamed object keeps its place in the store and is not moved to
  // the end.
  EXPECT_EQ(dnsOf(store->Children("dc=Node,dc=Vela,o=example")),
            (std::vector<std::string>{"cn=b9,dc=Node,dc=Vela,o=example",
                                      "cn=n1,dc=Node,dc=Vela,o=example"}));
  EXPECT_EQ(storeDns(*store)[3], "cn=b9,dc=Node,dc=Vela,o=example");
  // Refused: no old cn is given, and "x" is not the DN of this object.
  EXPECT_FALSE(store->RenameObject(nullptr, b1, nullptr, "x", "y", "cn=y"));
}

// dc=Vela2 begins like dc=Vela but is a different name, so its entry must stay out of the subtree.
// Comparing DNs as plain text could let it in.
TEST(FlatFileStore, ChildrenAndSubtreeFollowTheDnStructure) {
  TempFolder folder;
  auto store =
      loadStore(folder, kTree + std::string("\ndn: cn=x,dc=Vela2,o=example\nobjectclass: top\n"));
  ASSERT_NE(store, nullptr);
  // The base is asked for in another case and with blanks after the commas, and still finds the
  // children one level below.
  EXPECT_EQ(dnsOf(store->Children("DC=bridge, dc=vela, o=example")),
            (std::vector<std::string>{"cn=b1,dc=Bridge,dc=Vela,o=example",
                                      "cn=b\\,2,dc=Bridge,dc=Vela,o=example"}));
  // The subtree includes its base. It also has n1, although no entry exists for its parent
  // dc=Node: membership follows from the DN and not from a chain of entries.
  EXPECT_EQ(
      dnsOf(store->Subtree("dc=Vela,o=example")),
      (std::vector<std::string>{
          "dc=Vela,o=example", "dc=Bridge,dc=Vela,o=example", "cn=b1,dc=Bridge,dc=Vela,o=example",
          "cn=b\\,2,dc=Bridge,dc=Vela,o=example", "cn=n1,dc=Node,dc=Vela,o=example"}));
}

TEST(FlatFileScan, TypeAndPredicates) {
  TempFolder folder;
  auto store = loadStore(folder, kTree);
  ASSERT_NE(store, nullptr);
  FFScanContext scan;
  std::vector<FFObject*> found;
  // -1 puts no limit on the type, so all six objects come back.
  store->StartObjectScan(scan, -1);
  while (FFObject* o = store->NextObject(scan)) found.push_back(o);
  EXPECT_EQ(found.size(), 6u);
  found.clear();
  // The same context is started again without ending the first scan; a start resets it. Type 4
  // gives the two entries of class Bridge.
  store->StartObjectScan(scan, 4);
  while (FFObject* o = store->NextObject(scan)) found.push_back(o);
  EXPECT_EQ(found.size(), 2u);
  // The value may have wildcards. The pattern fits both cn entries below dc=Bridge, and the first
  // in store order is answered.
  EXPECT_EQ(store->FirstObject(-1, "dn", "*,dc=Bridge,*")->getCn(), std::string("b1"));
  // With a null value it is enough that the object has the attribute.
  EXPECT_EQ(store->FirstObject(20, "cn", nullptr)->getCn(), std::string("n1"));
  // Values are compared without case, so "B1" finds "b1".
  EXPECT_EQ(store->FirstObject(4, "cn", "B1")->getCn(), std::string("b1"));
  EXPECT_EQ(store->FirstObject(4, "cn", "nothing"), nullptr);
  store->EndObjectScan(scan);
}

TEST(FlatFileScan, FilterScansAndInvalidFilters) {
  TempFolder folder;
  auto store = loadStore(folder, kTree);
  ASSERT_NE(store, nullptr);
  FFScanContext scan;
  // The backslash in the filter escapes the comma and is not part of the value sought, so the
  // stored cn "b,2" matches.
  store->StartObjectScan(scan, "(&(objectclass=Bridge)(cn=b\\,2))");
  FFObject* found = store->NextObject(scan);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->getCn(), "b,2");
  EXPECT_EQ(store->NextObject(scan), nullptr);
  // The closing parenthesis is missing. A filter that does not parse must give an empty scan;
  // treating it as no filter would answer the whole store.
  store->StartObjectScan(scan, "(cn=b1");
  EXPECT_EQ(store->NextObject(scan), nullptr);
  store->EndObjectScan(scan);
}

}  // namespace

namespace {

// The value alone is as long as the limit, so the lines around it push the record over. Unlike an
// unreadable record, which is left out, this one fails the whole load.
TEST(FlatFileLoad, OversizedRecordFailsTheLoad) {
  using namespace pylldci_test;
  TempFolder folder;
  RecordingControlBlock ctl;
  std::string huge =
      "dn: cn=a\nobjectclass: top\ndescription: " + std::string(FlatFileDB::kMaxRecordBytes, 'x') +
      "\n";
  EXPECT_EQ(loadStore(folder, huge, ctl.get()), nullptr);
  ASSERT_EQ(ctl.errors.size(), 1u);
  EXPECT_EQ(ctl.errors[0].reason, PYLRC_RESOURCE_PROBLEM);
  EXPECT_EQ(ctl.errors[0].position, 3);
}

}  // namespace
