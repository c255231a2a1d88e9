// DConnection against a real slapd, and the URL dispatch.
#include <gtest/gtest.h>
#include <ldap.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include "directory_case_runner.h"
#include "directory_cases.h"
#include "fresh_store.h"
#include "slapd_test/slapd_server.h"
#include "slapd_unit.h"
#include "taken_error.h"
#include "tevcpp/dconnection.h"

namespace {

using slapd_test::SlapdServer;
using slapd_test::SlapdSettings;

// Neither target is expected to open: the first is port 1 on the loopback address, the second a
// file in a directory that should not exist. The failed connect must still leave the list readable
// through the getters.
TEST(UrlDispatch, MixedListKeepsTheBackupAndTakesTheDefaultPort) {
  DConnection connection;
  EXPECT_EQ(connection.getPort(), 389);
  EXPECT_FALSE(connection.isConnected());
  EXPECT_EQ(connection.getHostUrl(), nullptr);
  DException* error = nullptr;
  const char* url = "LDAP://127.0.0.1:1;FILE:///nonexistent/x.ldif";
  connection.connect(url, 0, &error);
  const Failure failure = take(connection, error);
  EXPECT_EQ(failure.code, 604);
  EXPECT_NE(failure.text.find("ERROR: no open connection"), std::string::npos);
  // Still the default, not the 1 written in the URL.
  EXPECT_EQ(connection.getPort(), 389);
  EXPECT_STREQ(connection.getHostUrl(), url);
  // The host is the first item of the list alone, while getHostUrl gives back the whole list with
  // the file behind it.
  EXPECT_STREQ(connection.getHost(), "LDAP://127.0.0.1:1");
  EXPECT_EQ(connection.getOption(5), -1);
}

TEST(UrlDispatch, FileUrlOpensTheFileStore) {
  // A modifiable array, because mkstemp writes the chosen name over the X characters.
  char path[] = "/tmp/tevcpp-dispatch-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string content = "dn: o=acme\no: acme\n\n";
  ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  close(fd);
  const std::string url = std::string("file://") + path + ";LDAP://ignored";
  forgetFileStore();
  {
    // The inner block ends the connection's life before the store is forgotten again and the file
    // removed.
    DConnection connection;
    DException* error = nullptr;
    connection.connect(url.c_str(), 0, &error);
    ASSERT_EQ(error, nullptr);
    EXPECT_TRUE(connection.isConnected());
    EXPECT_EQ(connection.getPort(), 0) << "the file store answers for itself";
    EXPECT_STREQ(connection.getHost(), (std::string("file://") + path).c_str());
    DEntry* entry = connection.read("o=acme", &error);
    EXPECT_NE(entry, nullptr);
    connection.deleteObject(entry);
  }
  forgetFileStore();
  std::remove(path);
}

TEST_F(SlapdTest, HostKeepsTheUrlTail) {
  EXPECT_TRUE(connection.isAuthenticated());
  // The reported host is the full URL, path included; a connection made with a plain host name
  // reports just that name.
  EXPECT_STREQ(connection.getHost(), url.c_str());
  EXPECT_GE(connection.getModCount(), 0);
}

// A null value leaves the attribute with a value that has no text. The add must fail locally with
// 601, and the read that follows proves that the server never stored the entry.
TEST_F(SlapdTest, EmptyValuedAttributeIsRefusedBeforeSending) {
  DEntry* entry = person("empty");
  Attribute* empty = connection.newAttribute("description");
  empty->addValue(static_cast<const char*>(nullptr));
  entry->addAttribute(empty);
  DException* error = nullptr;
  connection.add(entry, &error);
  connection.deleteObject(entry);
  const Failure failure = take(connection, error);
  EXPECT_EQ(failure.code, 601);
  EXPECT_NE(failure.text.find("ERROR: invalid attribute value"), std::string::npos);
  EXPECT_EQ(connection.read(dn("empty").c_str(), &error), nullptr);
  EXPECT_EQ(take(connection, error).ldap, LDAP_NO_SUCH_OBJECT) << "nothing was sent";
}

// Two edge cases of the tree: a one-level search below an entry without children, and the removal
// of an entry that has one.
TEST_F(SlapdTest, NonLeafAndEmptyOneLevel) {
  DException* error = nullptr;
  SearchResults* none =
      connection.search(base.c_str(), 1, "(objectclass=*)", nullptr, false, &error);
  // Finding nothing is not a failure of the call: error stays null and a result object comes back,
  // which has to be released.
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(error, nullptr);
  EXPECT_EQ(none->first(), nullptr);
  // first() sees no entry, but firstElement() gives the exception that stands in the list in place
  // of entries. Its type is checked before the cast.
  DElement* element = none->firstElement();
  ASSERT_NE(element, nullptr);
  ASSERT_EQ(element->getType(), DELEMENT_EXCEPTION);
  char* dump = static_cast<DException*>(element)->ToString();
  EXPECT_NE(std::string(dump).find("ERROR: no such object"), std::string::npos);
  EXPECT_EQ(static_cast<DException*>(element)->getResultCode(), 609);
  // The text from ToString belongs to the caller and goes back through freeString; the exception
  // itself goes with the results.
  connection.freeString(dump);
  connection.deleteObject(none);
  addPerson("leaf");
  connection.remove(base.c_str(), &error);
  const Failure failure = take(connection, error);
  // A refusal because of children has its own code, 614, not the 605 of other failed removals.
  EXPECT_EQ(failure.code, 614);
  EXPECT_EQ(failure.ldap, LDAP_NOT_ALLOWED_ON_NONLEAF);
  EXPECT_EQ(connection.search(base.c_str(), -2, "(objectclass=*)", nullptr, false, &error),
            nullptr);
  EXPECT_EQ(error, nullptr) << "discarding mode";
}

// Takes one entry through its whole life: add, modify, compare, rename, move, remove. Each step
// builds on the one before, so the order matters.
TEST_F(SlapdTest, OperationsRoundTrip) {
  addPerson("alice");
  DException* error = nullptr;
  ModificationSet* set = connection.newModificationSet();
  set->add(MOD_OP_ADD, connection.newAttribute("description", "first"));
  set->add(MOD_OP_REPLACE, connection.newAttribute("sn", "Jones"));
  connection.modify(dn("alice").c_str(), set, &error);
  connection.deleteObject(set);
  ASSERT_EQ(error, nullptr) << take(connection, error).text;
  // The stored value is Jones; the match shows that sn is compared without regard to case.
  Attribute* sn = connection.newAttribute("sn", "jones");
  EXPECT_TRUE(connection.compare(dn("alice").c_str(), sn, &error));
  // Added to the same attribute, which now holds jones and smith; the comparison with two values
  // is false, yet sets no error.
  sn->addValue("smith");
  EXPECT_FALSE(connection.compare(dn("alice").c_str(), sn, &error));
  EXPECT_EQ(error, nullptr);
  connection.deleteObject(sn);
  connection.rename(dn("alice").c_str(), "cn=alicia", true, &error);
  ASSERT_EQ(error, nullptr) << take(connection, error).text;
  DEntry* renamed = connection.read(dn("alicia").c_str(), &error);
  ASSERT_NE(renamed, nullptr);
  // The list is a separate object to release, and it is released before the entry it came from.
  DList* description = renamed->getAttribute("description")->getStringValues();
  EXPECT_STREQ(static_cast<char*>(description->getFirst()), "first");
  connection.deleteObject(description);
  connection.deleteObject(renamed);
  // A move: the entry is copied below the new parent.
  DEntry* unit = connection.newDEntry(("ou=sub," + base).c_str());
  unit->addAttribute(connection.newAttribute("objectClass", "organizationalUnit"));
  connection.add(unit, &error);
  connection.deleteObject(unit);
  ASSERT_EQ(error, nullptr);
  // The RDN stays the same and only the parent changes, through the overload that takes a new
  // parent.
  connection.rename(dn("alicia").c_str(), "cn=alicia", ("ou=sub," + base).c_str(), true, &error);
  ASSERT_EQ(error, nullptr) << take(connection, error).text;
  DEntry* moved = connection.read(("cn=alicia,ou=sub," + base).c_str(), &error);
  EXPECT_NE(moved, nullptr);
  connection.deleteObject(moved);
  EXPECT_EQ(connection.read(dn("alicia").c_str(), &error), nullptr);
  EXPECT_EQ(take(connection, error).code, 609);
  // The child goes first, since the server refuses to remove an entry that still has children.
  connection.remove(("cn=alicia,ou=sub," + base).c_str(), &error);
  EXPECT_EQ(error, nullptr);
  connection.remove(("ou=sub," + base).c_str(), &error);
  EXPECT_EQ(error, nullptr);
}

TEST_F(SlapdTest, AsynchronousAddAndSearch) {
  DEntry* entry = person("async");
  DException* error = nullptr;
  const int32_t addId = connection.add_asyn(entry, &error);
  // The entry may be released as soon as add_asyn returns, before the answer has been fetched.
  connection.deleteObject(entry);
  ASSERT_GT(addId, 0);
  Results* added = connection.getResult(addId, 5000);
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->IsType(RES_ADD));
  added->getAddResult(&error);
  EXPECT_EQ(error, nullptr);
  connection.deleteObject(added);
  const int32_t readId = connection.read_asyn(dn("async").c_str(), &error);
  ASSERT_GT(readId, 0);
  Results* read = connection.getResult(readId, 5000);
  ASSERT_NE(read, nullptr);
  // The entry is not released on its own here, only the answer it came from, so it must not be
  // used after that.
  DEntry* found = read->getReadResult(&error);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->getAttribute("sn") ? "sn" : "", "sn");
  connection.deleteObject(read);
  // Both answers have been fetched, so nothing is left to wait for.
  EXPECT_EQ(connection.getResult(-1, 200), nullptr);
}

// The host has no scheme and the port comes as an argument, so the getters return exactly these
// two values.
TEST_F(SlapdTest, PlainHostUsesTheClientDirectly) {
  const SlapdSettings& server = SlapdServer::shared();
  DConnection direct;
  DException* error = nullptr;
  direct.connect("127.0.0.1", server.port, &error);
  ASSERT_EQ(error, nullptr) << take(direct, error).text;
  EXPECT_STREQ(direct.getHost(), "127.0.0.1");
  EXPECT_EQ(direct.getPort(), server.port);
  direct.setTimeout(30, &error);
  EXPECT_EQ(error, nullptr);
  DEntry* root = direct.read(server.baseDn.c_str(), &error);
  EXPECT_NE(root, nullptr);
  direct.deleteObject(root);
  direct.disconnect(&error);
  EXPECT_EQ(error, nullptr);
}

// The table both LDIF stores pass (file_store/tests, and the flat file of
// the directory layer) answered by slapd itself.
TEST_F(SlapdTest, AnswersTheSharedDirectoryCases) {
  // The cases get a subtree of their own, loaded past the connection under test, so that a fault
  // in its add cannot distort the answers.
  const std::string cases = "ou=cases," + base;
  ASSERT_EQ(
      slapd_test::ldapModify(SlapdServer::shared(), directory_cases::entriesLdif(cases), true), 0);
  for (const directory_cases::Case& c : directory_cases::readCases()) {
    std::string failure;
    // Labels are collected in a set, so the order in which the server returns entries does not
    // matter.
    const std::set<std::string> found = tevcpp_test::answerCase(connection, c, cases, failure);
    EXPECT_EQ(failure, "") << c;
    EXPECT_EQ(found, c.labels) << c;
  }
  removeWithChildren(cases);
}

}  // namespace
