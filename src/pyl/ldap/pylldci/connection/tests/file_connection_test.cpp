// The LDIF file back end over a real file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "directory_files.h"
#include "entry_test_support.h"
#include "pylldci/connection/pyl_file_connection.h"
#include "pylldci/conversion/pyl_entry.h"
#include "pylxtra/pyl_error_codes.h"
#include "store_test_support.h"

namespace {

using namespace pylldci_test;

// Runs the file connection against a fresh LDIF file for each test and checks results, recorded
// errors and the file's text. SetUp writes the directory and opens the connection under handle 7;
// the control block collects the errors that the tests then inspect. Typed calls name an entry by
// type and short name, raw calls by its full DN, and both work on one store shared by the process.
// That store must be dropped around each test, or entries from an earlier file would remain
// visible.
class FileConnection : public testing::Test {
 protected:
  void SetUp() override {
    // The old store goes first and the file is written before the connection is made, so nothing
    // can be answered from an earlier test's entries.
    dropFileStore();
    writeFile(file(), kDirectoryLdif);
    ctl.setConnection(7);
    connection = std::make_unique<pylFileConnection>(ctl.get(), location().c_str());
  }
  void TearDown() override {
    // The connection is destroyed while the store still exists; only then is the store dropped.
    connection.reset();
    dropFileStore();
  }
  std::string file() const { return folder.path("dir.ldif"); }
  std::string location() const { return file() + "/cn=ctx,o=example"; }
  // Looks up by DN: the class "top" is passed even for entries of class Bridge and they are still
  // found. Comparing with 1 makes any other result count as absent.
  bool has(const char* dn) {
    return connection->exists(ctl.get(), pylFreeFormImpl(dn, "top", false)) == 1;
  }

  TempFolder folder;
  RecordingControlBlock ctl;
  std::unique_ptr<pylFileConnection> connection;
};

// The file path contains slashes itself, so cutting the location at the first slash would give a
// wrong file name. The context DN starts after the slash that follows the file.
TEST_F(FileConnection, LocationSplitsAtTheFile) {
  EXPECT_EQ(std::string(connection->path()), file());
  EXPECT_STREQ(connection->contextDn(), "cn=ctx,o=example");
  EXPECT_EQ(std::string(connection->getServer()), "FILE:///" + file());
  // The common root and the namespace come from the attributes commonroot and namespace of the
  // context entry, and the product base is built on that root.
  EXPECT_STREQ(connection->getBaseDn(ctl.get()), "o=example");
  EXPECT_STREQ(connection->getContextNamespace(ctl.get()), "ns1");
  EXPECT_STREQ(connection->getVelaBaseDn(ctl.get()), "dc=Vela,o=example");
  EXPECT_TRUE(ctl.errors.empty());
}

TEST_F(FileConnection, WithoutContextThereIsNoCommonRoot) {
  pylFileConnection bare(ctl.get(), file().c_str());
  // A location that ends at the file gives a null context DN. getBaseDn then returns an empty
  // string, not null, and records one error.
  EXPECT_EQ(bare.contextDn(), nullptr);
  EXPECT_STREQ(bare.getBaseDn(ctl.get()), "");
  ASSERT_EQ(ctl.errors.size(), 1u);
  EXPECT_EQ(ctl.errors[0].returnCode, PYLRC_CONFIG_ERROR);
  EXPECT_EQ(ctl.errors[0].opType, 100u);
  EXPECT_EQ(ctl.errors[0].position, 3);
  EXPECT_EQ(ctl.errors[0].text, "No context schema specified");
}

TEST_F(FileConnection, MissingContextAndRootAreReported) {
  // Two different failures: here the context entry does not exist, while below it exists but
  // carries no commonroot. Both give an empty base with a text of their own.
  pylFileConnection missing(ctl.get(), (file() + "/cn=nothere,o=example").c_str());
  EXPECT_STREQ(missing.getBaseDn(ctl.get()), "");
  ASSERT_EQ(ctl.errors.size(), 1u);
  EXPECT_EQ(ctl.errors[0].text, "Unable to locate context schema cn=nothere,o=example");
  // Errors pile up in the control block, so they are cleared to let the next size check count only
  // the second connection's.
  ctl.errors.clear();
  pylFileConnection noRoot(ctl.get(), (file() + "/dc=Bridge,dc=Vela,o=example").c_str());
  EXPECT_STREQ(noRoot.getBaseDn(ctl.get()), "");
  ASSERT_EQ(ctl.errors.size(), 1u);
  EXPECT_EQ(ctl.errors[0].text, "dc=Bridge,dc=Vela,o=example: no commonroot attribute");
}

// One level below dc=Vela there is only dc=Bridge, so the count is 1. The subtree also includes
// the base itself: dc=Vela, dc=Bridge, b1 and b2 make 4, with the base at position 0. Filters work
// with and without outer parentheses.
TEST_F(FileConnection, SearchScopes) {
  EXPECT_EQ(
      connection->getEntries(ctl.get(), "dc=Vela,o=example", pylSearchOneLevel, "objectclass=*"),
      1);
  EXPECT_EQ(
      connection->getEntries(ctl.get(), "dc=Vela,o=example", pylSearchSubtree, "(objectclass=*)"),
      4);
  EXPECT_STREQ(connection->getEntry(ctl.get(), 0).getDN(), "dc=Vela,o=example");
  EXPECT_EQ(connection->getEntries(ctl.get(), "dc=Bridge,dc=Vela,o=example", pylSearchOneLevel,
                                   "(cn=b2)"),
            1);
  EXPECT_STREQ(connection->getEntry(ctl.get(), 0).getDN(), "cn=b2,dc=Bridge,dc=Vela,o=example");
  EXPECT_EQ(connection->getEntries(ctl.get(), "cn=b1,dc=Bridge,dc=Vela,o=example", pylSearchBase,
                                   "(cn=b1)"),
            1);
  // An existing base that does not match the filter is an empty result, not an error.
  EXPECT_EQ(connection->getEntries(ctl.get(), "cn=b1,dc=Bridge,dc=Vela,o=example", pylSearchBase,
                                   "(cn=b2)"),
            0);
  EXPECT_TRUE(ctl.errors.empty());
}

// A missing filter, a missing base and an unknown base fail with -1 and one error. An unclosed
// filter is refused only in a base search; one-level and subtree searches take it as matching
// nothing and return 0 without an error.
TEST_F(FileConnection, SearchErrors) {
  struct Case {
    const char* base;
    pylSearchType type;
    const char* filter;
    int result;
    const char* text;
  } cases[] = {
      {"dc=Vela,o=example", pylSearchOneLevel, nullptr, -1, "No filter specified"},
      {nullptr, pylSearchOneLevel, "cn=*", -1, "Base not specified"},
      {"dc=nowhere", pylSearchOneLevel, "cn=*", -1, "Invalid base specified"},
      {"dc=Vela,o=example", pylSearchBase, "(cn=a", -1, "Invalid filter specified"},
      {"dc=Vela,o=example", pylSearchOneLevel, "(cn=a", 0, nullptr},
      {"dc=Vela,o=example", pylSearchSubtree, "(cn=a", 0, nullptr},
  };
  for (const Case& c : cases) {
    ctl.errors.clear();
    EXPECT_EQ(connection->getEntries(ctl.get(), c.base, c.type, c.filter), c.result)
        << (c.text ? c.text : "-");
    if (!c.text) {
      EXPECT_TRUE(ctl.errors.empty());
      continue;
    }
    ASSERT_EQ(ctl.errors.size(), 1u);
    EXPECT_EQ(ctl.errors[0].returnCode, PYLRC_LDIF_GET_FAILURE);
    EXPECT_EQ(ctl.errors[0].text, c.text);
  }
}

TEST_F(FileConnection, IncompleteObjectFailsTheSearch) {
  {
    // The object is put straight into the store under lock 3, the lock dropFileStore also takes.
    // The inner block releases it before the searches begin.
    pylLock lock(3);
    auto* noClass = new FFObject;
    // The object has a dn but no objectclass. The filter objectclass=* therefore passes it by and
    // finds b1 and b2, while dn=* selects it and makes the whole search fail with -1.
    noClass->AddAttribute(nullptr, new FFAttribute("dn", "cn=broken,dc=Bridge,dc=Vela,o=example"));
    ASSERT_TRUE(FlatFileDB::GetFFPtr()->AddObject(nullptr, noClass));
  }
  EXPECT_EQ(connection->getEntries(ctl.get(), "dc=Bridge,dc=Vela,o=example", pylSearchOneLevel,
                                   "objectclass=*"),
            2);
  EXPECT_EQ(
      connection->getEntries(ctl.get(), "dc=Bridge,dc=Vela,o=example", pylSearchOneLevel, "dn=*"),
      -1);
  ASSERT_FALSE(ctl.errors.empty());
  EXPECT_EQ(ctl.errors.back().returnCode, PYLRC_LDIF_GET_DN_FAILURE);
  EXPECT_EQ(ctl.errors.back().text,
            "An object having no dn or objectclass attribute is found at "
            "dc=Bridge,dc=Vela,o=example base. "
            "Possibly corrupted LDIF.");
}

TEST_F(FileConnection, ListsByTypeClassAndFilter) {
  char** names = nullptr;
  // Without a gateway the names of all domains are listed, gw1 from east and gw2 from west; naming
  // east leaves only gw1.
  EXPECT_EQ(connection->list(ctl.get(), pylETGatewayDomain, &names, nullptr), 2);
  EXPECT_EQ(texts(names), (std::vector<std::string>{"gw1", "gw2"}));
  EXPECT_EQ(connection->list(ctl.get(), pylETGatewayDomain, &names, "east"), 1);
  EXPECT_EQ(texts(names), (std::vector<std::string>{"gw1"}));
  char** cns = nullptr;
  EXPECT_EQ(connection->list(ctl.get(), "Bridge", "dc=Bridge,dc=Vela,o=example", cns), 2);
  EXPECT_EQ(texts(cns), (std::vector<std::string>{"b1", "b2"}));
  // The class is compared literally, so a star in it is no wildcard and nothing is found.
  EXPECT_EQ(connection->list(ctl.get(), "Br*", "dc=Bridge,dc=Vela,o=example", cns), 0);
  char** dns = nullptr;
  // Here the first text is a filter, whereas the list call above takes a plain class name in that
  // place.
  EXPECT_EQ(connection->getDNList(ctl.get(), "(cn=b1)", "dc=Bridge,dc=Vela,o=example", dns), 1);
  EXPECT_EQ(texts(dns), (std::vector<std::string>{"cn=b1,dc=Bridge,dc=Vela,o=example"}));
  EXPECT_EQ(connection->getModCount(ctl.get()), 1);
}

TEST_F(FileConnection, TypedAddGetModifyRemove) {
  pylEntry written(true);
  // The comma stays plain in the cn value and in listed names, but is escaped in the DN, as the
  // check on cn=Svc\,1 shows.
  written.set("cn", "Svc,1");
  // In file mode set appends a pair for each call, so one name can hold many values. All 300 must
  // come back from get.
  for (int i = 0; i < 300; ++i) written.set("routeentry", std::to_string(i).c_str());
  // File mode stores names unmapped, so this attribute must reach the file as entry.
  written.set("entry", "kept under its own name");
  ASSERT_TRUE(connection->add(ctl.get(), "Svc,1", pylETBridge, &written, nullptr));
  EXPECT_TRUE(connection->exists(ctl.get(), "Svc,1", pylETBridge, nullptr));
  EXPECT_TRUE(has("cn=Svc\\,1,dc=Bridge,dc=Vela,o=example"));
  EXPECT_NE(readFile(file()).find("entry: kept under its own name"), std::string::npos);
  pylEntry read(true);
  ASSERT_EQ(connection->get(ctl.get(), "Svc,1", pylETBridge, &read, nullptr), 1);
  int routes = 0;
  // The comparison adds 1 for a matching pair and 0 otherwise.
  for (int i = 0; i < read.pairCount(); ++i) routes += read.pair(i).first == "routeentry";
  EXPECT_EQ(routes, 300);
  char** names = nullptr;
  EXPECT_EQ(connection->list(ctl.get(), pylETBridge, &names, nullptr), 3);
  EXPECT_EQ(texts(names).back(), "Svc,1");

  pylEntry changed(true);
  changed.set("cn", "Svc,1");
  changed.set("description", "new");
  ASSERT_TRUE(connection->modify(ctl.get(), "Svc,1", pylETBridge, &changed, nullptr));
  pylEntry again(true);
  ASSERT_EQ(connection->get(ctl.get(), "Svc,1", pylETBridge, &again, nullptr), 1);
  bool found = false;
  char* description = again.getString(ctl.get(), "description", found, 0, false);
  EXPECT_STREQ(description, "new");
  // getString returns an allocated copy that the caller frees.
  std::free(description);
  EXPECT_TRUE(connection->remove(ctl.get(), "Svc,1", pylETBridge, nullptr));
  // A get that finds nothing also empties the converter: again held the modified entry before and
  // has no pairs afterwards.
  EXPECT_EQ(connection->get(ctl.get(), "Svc,1", pylETBridge, &again, nullptr), 0);
  ASSERT_FALSE(ctl.errors.empty());
  EXPECT_EQ(ctl.errors.back().returnCode, PYLRC_LDIF_GET_FAILURE);
  EXPECT_EQ(again.pairCount(), 0);
}

TEST_F(FileConnection, DuplicateAddIsRefused) {
  pylEntry attributes(true);
  attributes.set("cn", "b1");
  EXPECT_FALSE(connection->add(ctl.get(), "b1", pylETBridge, &attributes, nullptr));
  // Two layers report: first the store with the reason, then the connection with its own code and
  // the entry's name.
  ASSERT_EQ(ctl.errors.size(), 2u);
  EXPECT_EQ(ctl.errors[0].text, "Attempted to add duplicate object");
  EXPECT_EQ(ctl.errors[1].returnCode, PYLRC_LDIF_ADD_FAILURE);
  EXPECT_EQ(ctl.errors[1].position, 5);
  EXPECT_EQ(ctl.errors[1].text, "b1");
}

TEST_F(FileConnection, ModifyPutsTheOldEntryBackWhenTheNewOneCannotBeWritten) {
  // The file's name taken by a folder: every save fails.
  ASSERT_EQ(unlink(file().c_str()), 0);
  ASSERT_EQ(mkdir(file().c_str(), 0700), 0);
  pylEntry changed(true);
  changed.set("cn", "b1");
  changed.set("description", "lost?");
  // The path is now a folder, so the new entry cannot be saved and modify must fail. The get below
  // can then be answered only from the store in memory, which has to hold the old b1 again.
  EXPECT_FALSE(connection->modify(ctl.get(), "b1", pylETBridge, &changed, nullptr));
  pylEntry read(true);
  ASSERT_EQ(connection->get(ctl.get(), "b1", pylETBridge, &read, nullptr), 1);
  // Starts as true so that false afterwards proves getString cleared it.
  bool found = true;
  std::free(read.getString(ctl.get(), "description", found, 0, false));
  EXPECT_FALSE(found);
  // Pairs follow the entry's order, with dn at 0 and objectclass at 1.
  EXPECT_STREQ(read.pair(1).second.c_str(), "Bridge");
  rmdir(file().c_str());
}

// A refused move must leave the file's text as it was and the source entry in place. The same
// source then moves to the free name b3, and a source that does not exist gives -1.
TEST_F(FileConnection, MoveOntoAnExistingDnChangesNothing) {
  std::string before = readFile(file());
  EXPECT_EQ(connection->move(ctl.get(), "cn=b1,dc=Bridge,dc=Vela,o=example",
                             "cn=b2,dc=Bridge,dc=Vela,o=example"),
            -1);
  EXPECT_EQ(readFile(file()), before);
  EXPECT_TRUE(has("cn=b1,dc=Bridge,dc=Vela,o=example"));
  EXPECT_EQ(connection->move(ctl.get(), "cn=b1,dc=Bridge,dc=Vela,o=example",
                             "cn=b3,dc=Bridge,dc=Vela,o=example"),
            1);
  EXPECT_FALSE(has("cn=b1,dc=Bridge,dc=Vela,o=example"));
  EXPECT_TRUE(has("cn=b3,dc=Bridge,dc=Vela,o=example"));
  EXPECT_EQ(connection->move(ctl.get(), "cn=none,o=example", "cn=x,o=example"), -1);
}

TEST_F(FileConnection, MoveByName) {
  EXPECT_TRUE(connection->move(ctl.get(), "b1", "b9", pylETBridge, nullptr));
  EXPECT_TRUE(connection->exists(ctl.get(), "b9", pylETBridge, nullptr));
  // b2 is taken, so the move is refused and b9 keeps its name, as the file check at the end
  // confirms.
  EXPECT_FALSE(connection->move(ctl.get(), "b9", "b2", pylETBridge, nullptr));
  EXPECT_EQ(ctl.errors.back().returnCode, PYLRC_LDIF_RENAME_FAILURE);
  EXPECT_NE(readFile(file()).find("dn: cn=b9,dc=Bridge,dc=Vela,o=example"), std::string::npos);
}

TEST_F(FileConnection, ModifyOfAMissingEntryAddsIt) {
  pylFreeFormImpl entry("cn=new,dc=Bridge,dc=Vela,o=example", "Bridge", true);
  // Modify deletes and then adds. The failed delete is recorded as an error, yet the add succeeds
  // and decides the result, 1.
  EXPECT_EQ(connection->modify(ctl.get(), entry), 1);
  ASSERT_FALSE(ctl.errors.empty());
  EXPECT_EQ(ctl.errors[0].returnCode, PYLRC_LDIF_DELETE_FAILURE);
  EXPECT_TRUE(has("cn=new,dc=Bridge,dc=Vela,o=example"));
  EXPECT_EQ(connection->add(ctl.get(), pylFreeFormImpl()), 0);
}

TEST_F(FileConnection, SameHandleReloadsOtherHandlesShareTheStore) {
  // The file changes behind a store that is already loaded, so the new entry is visible only after
  // a reload.
  writeFile(file(),
            std::string(kDirectoryLdif) +
                "\ndn: cn=fresh,dc=Bridge,dc=Vela,o=example\nobjectclass: Bridge\ncn: fresh\n");
  RecordingControlBlock other;
  other.setConnection(8);
  // Handle 8 differs from the fixture's 7 and joins the loaded store without reading the file.
  // This must be checked before handle 7 is used again, because the reload changes the shared
  // store for both.
  pylFileConnection otherHandle(other.get(), location().c_str());
  EXPECT_FALSE(otherHandle.exists(other.get(), "fresh", pylETBridge, nullptr));
  RecordingControlBlock same;
  // The number 7 causes the reload, not the control block object, which is a new one here.
  same.setConnection(7);
  pylFileConnection sameHandle(same.get(), location().c_str());
  EXPECT_TRUE(sameHandle.exists(same.get(), "fresh", pylETBridge, nullptr));
  EXPECT_TRUE(otherHandle.exists(other.get(), "fresh", pylETBridge, nullptr));
}

TEST_F(FileConnection, SubtreeConvertersOfAType) {
  pylEntry* converters = nullptr;
  // The gateway does not narrow this result: east is passed, yet gw2 from west is the second
  // converter.
  EXPECT_EQ(connection->getSubtree(ctl.get(), pylETGatewayConfiguration, &converters, "east"), 2);
  ASSERT_NE(converters, nullptr);
  EXPECT_TRUE(converters[1].isFileMode());
  EXPECT_EQ(converters[1].pair(0).second,
            "cn=gw2,dc=GatewayConfiguration,dc=west,dc=qor,o=example");
  // The converters come as one array that the caller releases with delete[]. A search without hits
  // sets the pointer to null, as the next call shows.
  delete[] converters;
  EXPECT_EQ(connection->getSubtree(ctl.get(), pylETNode, &converters, nullptr), 0);
  EXPECT_EQ(converters, nullptr);
}

}  // namespace
