// The file store with DNs that hold escaped characters, filters with
// RFC 4515 hex escapes, and the dictionary's attribute name.
#include <ldap.h>

#include <mutex>
#include <string>
#include <thread>

#include "store_fixture.h"
#include "tevcpp/dconnection.h"

namespace {

// Each backslash is doubled for C++: "Smith\\, John" here is "Smith\, John" in the file. The DNs
// carry the escapes, while the attribute lines below them hold the plain values, so a test can
// tell the two forms apart.
constexpr const char* kEscapedPeople =
    "dn: dc=test\n"
    "dc: test\n"
    "\n"
    "dn: ou=people,dc=test\n"
    "ou: people\n"
    "\n"
    "dn: cn=Smith\\, John,ou=people,dc=test\n"
    "cn: Smith, John\n"
    "\n"
    "dn: cn=Smith\\, John+sn=Smith,cn=Smith\\, John,ou=people,dc=test\n"
    "cn: Smith, John\n"
    "sn: Smith\n"
    "\n"
    "dn: cn=back\\\\slash,ou=people,dc=test\n"
    "cn: back\\slash\n"
    "\n"
    "dn: cn=\\ lead,ou=people,dc=test\n"
    "cn:  lead\n"
    "\n"
    "dn: cn=trail\\ ,ou=people,dc=test\n"
    "cn:: dHJhaWwg\n"
    "\n"
    "dn: cn=\\\"quoted\\\" \\+ plus,ou=people,dc=test\n"
    "cn: \"quoted\" + plus\n"
    "\n"
    "dn: cn=star*(paren),ou=people,dc=test\n"
    "cn: star*(paren)\n";

// The DNs of the escaped entries, each as the file gives it.
const char* const kEscapedDns[] = {
    "cn=Smith\\, John,ou=people,dc=test",
    "cn=Smith\\, John+sn=Smith,cn=Smith\\, John,ou=people,dc=test",
    "cn=back\\\\slash,ou=people,dc=test",
    "cn=\\ lead,ou=people,dc=test",
    "cn=trail\\ ,ou=people,dc=test",
    "cn=\\\"quoted\\\" \\+ plus,ou=people,dc=test",
    "cn=star*(paren),ou=people,dc=test",
};

class EscapedDnStoreTest : public StoreTest {
 protected:
  // Reads every escaped entry by its own DN and checks the DN it comes with.
  void expectEveryEntryReadable(DConnection& connection) {
    // An ASSERT that fails here leaves only this helper; the calling test goes on.
    for (const char* dn : kEscapedDns) {
      DException* error = nullptr;
      DEntry* entry = connection.read(dn, &error);
      ASSERT_NE(entry, nullptr) << dn;
      EXPECT_STREQ(entry->getDN(), dn);
      connection.deleteObject(entry);
    }
  }
};

TEST_F(EscapedDnStoreTest, LoadsReadsAndSavesEscapedDns) {
  const std::string path = write("store.ldif", kEscapedPeople);
  {
    // The inner scope ends the connection, and with it writes the file, before the test reads the
    // saved text.
    DConnection connection;
    open(connection, path);
    expectEveryEntryReadable(connection);
    DException* error = nullptr;
    // Blanks around separators and letter case do not matter; escapes do.
    DEntry* entry = connection.read("CN=smith\\, john , OU=People,DC=Test", &error);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(firstText(connection, entry, "cn"), "Smith, John");
    connection.deleteObject(entry);
    // Blanks at the ends of a value do not count, as for a directory server.
    DEntry* lead = connection.read("cn=lead,ou=people,dc=test", &error);
    ASSERT_NE(lead, nullptr);
    EXPECT_STREQ(lead->getDN(), "cn=\\ lead,ou=people,dc=test");
    connection.deleteObject(lead);
    // Near misses: the first drops the escaped backslash, the second stops before the escaped
    // comma, and the third lacks the blank after it, which counts because it stands inside the
    // value.
    for (const char* other : {"cn=backslash,ou=people,dc=test", "cn=Smith,ou=people,dc=test",
                              "cn=Smith\\,John,ou=people,dc=test"}) {
      EXPECT_EQ(connection.read(other, &error), nullptr) << other;
      connection.deleteObject(error);
      error = nullptr;
    }
    // A change makes the connection save on disconnect.
    DEntry* added = connection.newDEntry("cn=Doe\\, Jane,ou=people,dc=test");
    added->addAttribute(connection.newAttribute("cn", "Doe, Jane"));
    connection.add(added, &error);
    connection.deleteObject(added);
    ASSERT_EQ(error, nullptr);
  }
  forgetStore();
  const std::string saved = read(path);
  // The saved file must spell each DN with the same escapes as before, not in a normalised form.
  for (const char* dn : kEscapedDns)
    EXPECT_NE(saved.find(dn), std::string::npos) << dn << " in\n" << saved;
  DConnection connection;
  open(connection, path);
  expectEveryEntryReadable(connection);
  DException* error = nullptr;
  // 2C is the hex code of the comma, so this names "Doe, Jane" in another letter case and with
  // another kind of escape.
  DEntry* jane = connection.read("cn=doe\\2C jane,ou=people,dc=test", &error);
  EXPECT_NE(jane, nullptr) << "a hex escape names the same entry";
  connection.deleteObject(jane);
}

TEST_F(EscapedDnStoreTest, SearchesRenamesAndRemovesEscapedDns) {
  DConnection connection;
  open(connection, write("store.ldif", kEscapedPeople));
  DException* error = nullptr;
  // Scope 1 asks for the direct children only, and the one child here is the entry whose RDN joins
  // cn and sn.
  SearchResults* below =
      connection.search("cn=Smith\\, John,ou=people,dc=test", 1, "(cn=*)", nullptr, false, &error);
  ASSERT_NE(below, nullptr);
  ASSERT_NE(below->first(), nullptr);
  EXPECT_STREQ(below->first()->getDN(), kEscapedDns[1]);
  connection.deleteObject(below);
  // The true asks for the old naming value to go: cn then holds just the new one, which the size
  // of 1 below confirms.
  connection.rename("cn=back\\\\slash,ou=people,dc=test", "cn=Jones\\, Ann", true, &error);
  ASSERT_EQ(error, nullptr);
  DEntry* renamed = connection.read("cn=Jones\\, Ann,ou=people,dc=test", &error);
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(firstText(connection, renamed, "cn"), "Jones, Ann") << "the value, not its escapes";
  EXPECT_EQ(renamed->getAttribute("cn")->size(), 1) << "the old value went";
  connection.deleteObject(renamed);
  connection.remove("cn=\\ lead,ou=people,dc=test", &error);
  EXPECT_EQ(error, nullptr);
  // This entry still has the cn+sn child, so it is no leaf and must stay.
  connection.remove("cn=Smith\\, John,ou=people,dc=test", &error);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->getLdapErrorCode(), LDAP_NOT_ALLOWED_ON_NONLEAF);
  connection.deleteObject(error);
}

TEST_F(EscapedDnStoreTest, FiltersReadRfc4515HexEscapes) {
  DConnection connection;
  open(connection, write("store.ldif", kEscapedPeople));
  struct Case {
    const char* filter;
    const char* dn;  // the one entry found, or none
  };
  // The codes 2a, 28, 29 and 5c stand for star, both parentheses and backslash, in either letter
  // case. An escaped star is a plain character: (cn=star\2a) asks for the value "star*" and does
  // not find "star*(paren)", whereas the bare star after \5c is still a wildcard.
  const Case cases[] = {
      {"(cn=star\\2a\\28paren\\29)", kEscapedDns[6]},
      {"(cn=STAR\\2A\\28PAREN\\29)", kEscapedDns[6]},
      {"(cn=back\\5cslash)", kEscapedDns[2]},
      {"(cn=star\\*\\28paren\\29)", kEscapedDns[6]},
      {"(cn=back\\\\slash)", kEscapedDns[2]},
      {"(cn=back\\5c*)", kEscapedDns[2]},
      {"(cn=star\\2a)", nullptr},
      {"(cn=a\\00b)", nullptr},
  };
  for (const Case& c : cases) {
    DException* error = nullptr;
    SearchResults* results = connection.search("dc=test", 2, c.filter, nullptr, false, &error);
    // A search without a match gives null results and an error, not an empty list.
    if (c.dn == nullptr) {
      EXPECT_EQ(results, nullptr) << c.filter;
      ASSERT_NE(error, nullptr) << c.filter;
      EXPECT_EQ(error->getLdapErrorCode(), LDAP_NO_SUCH_OBJECT) << c.filter;
    } else {
      ASSERT_NE(results, nullptr) << c.filter;
      ASSERT_NE(results->first(), nullptr) << c.filter;
      EXPECT_STREQ(results->first()->getDN(), c.dn) << c.filter;
      // A second entry would mean that an escape was taken for a wildcard.
      EXPECT_EQ(results->next(), nullptr) << c.filter;
    }
    connection.deleteObject(results);
    connection.deleteObject(error);
  }
}

TEST_F(StoreTest, DictionaryEntryKeepsItsNameInTheFile) {
  const std::string path = write("store.ldif", "dn: o=acme\no: acme\n\n");
  {
    DConnection connection;
    open(connection, path);
    DEntry* dictionary = connection.newDEntry("cn=settings,o=acme");
    Attribute* entries = connection.newAttribute("entry", "port=80");
    entries->addValue("log=1");
    dictionary->addAttribute(entries);
    DException* error = nullptr;
    connection.add(dictionary, &error);
    connection.deleteObject(dictionary);
    ASSERT_EQ(error, nullptr);
  }
  // The connection's scope has ended, so this is the file after the save. Both values must appear
  // under the name "entry", in the order they were added.
  const std::string saved = read(path);
  EXPECT_NE(saved.find("entry: port=80\nentry: log=1\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("dictionaryentry"), std::string::npos) << saved;
}

// One thread keeps working on a file-store connection while another
// disconnects and reconnects it: the store connection is never used after
// the disconnect freed it.
TEST_F(StoreTest, OperationsWhileAnotherThreadDisconnects) {
  const std::string path = write("store.ldif", kPeople);
  DConnection connection;
  open(connection, path);
  bool done = false;
  // Guards done, a plain bool that one thread writes and the other reads.
  std::mutex doneLock;
  std::thread reader([&] {
    for (;;) {
      {
        std::lock_guard<std::mutex> guard(doneLock);
        if (done) return;
      }
      // A read may fall between a disconnect and the next connect, so either outcome is accepted
      // and both pointers are freed. The slot is the reader's own; the main thread uses another.
      DException* error = nullptr;
      DEntry* entry = connection.read("o=acme", &error);
      connection.deleteObject(entry);
      connection.deleteObject(error);
    }
  });
  // Each round ends with a connect, so the connection must be open once the loop is over, as the
  // last check expects.
  for (int round = 0; round < 200; ++round) {
    DException* error = nullptr;
    connection.disconnect(&error);
    connection.deleteObject(error);
    error = nullptr;
    connection.connect(url(path).c_str(), 0, &error);
    connection.deleteObject(error);
  }
  {
    std::lock_guard<std::mutex> guard(doneLock);
    done = true;
  }
  // The reader finishes the read it is in and then sees done; connection must outlive it.
  reader.join();
  EXPECT_TRUE(connection.isConnected());
}

}  // namespace
