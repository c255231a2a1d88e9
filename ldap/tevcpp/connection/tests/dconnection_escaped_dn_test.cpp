// The LDIF file store and a real slapd given the same LDIF, whose DNs hold
// escaped commas, plus signs, quotes, backslashes and blanks at either end
// of a value: both must give the same entries, read by the same DNs. The
// store hands each DN out as it was given, slapd in its own escaped form,
// so DNs are compared in the LDAPv3 form of the LDAP client library.
#include <gtest/gtest.h>
#include <ldap.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fresh_store.h"
#include "slapd_test/slapd_server.h"
#include "tevcpp/dconnection.h"

namespace {

using slapd_test::SlapdServer;
using slapd_test::SlapdSettings;

// The escaped entries below base; each DN as the file gives it.
std::vector<std::string> escapedDns(const std::string& base) {
  return {
      "cn=Smith\\, John," + base, "cn=Smith\\, John+sn=Smith,cn=Smith\\, John," + base,
      "cn=back\\\\slash," + base, "cn=\\ lead," + base,
      "cn=trail\\ ," + base,      "cn=\\\"quoted\\\" \\+ plus," + base,
      "cn=star*(paren)," + base,
  };
}

std::string ldifOf(const std::string& base) {
  const std::vector<std::string> dns = escapedDns(base);
  const char* const cns[] = {"cn: Smith, John", "cn: Smith, John", "cn: back\\slash",
                             "cn:: IGxlYWQ=",   "cn:: dHJhaWwg",   "cn: \"quoted\" + plus",
                             "cn: star*(paren)"};
  std::string ldif = "dn: dc=test\nobjectClass: domain\ndc: test\n\n";
  ldif += "dn: " + base +
          "\nobjectClass: organizationalUnit\nou: " + base.substr(3, base.find(',') - 3) + "\n\n";
  for (std::size_t i = 0; i < dns.size(); ++i)
    ldif += "dn: " + dns[i] + "\nobjectClass: person\n" + cns[i] + "\nsn: Smith\n\n";
  return ldif;
}

// A DN in the client library's LDAPv3 form.
std::string v3Form(const char* dn) {
  char* normal = nullptr;
  if (ldap_dn_normalize(dn, LDAP_DN_FORMAT_LDAP, &normal, LDAP_DN_FORMAT_LDAPV3) != LDAP_SUCCESS)
    return std::string("(invalid) ") + dn;
  std::string text = normal;
  ldap_memfree(normal);
  return text;
}

// The DN and the text values of cn and sn of an entry, as one text.
std::string describe(DConnection& connection, DEntry* entry) {
  if (entry == nullptr) return "(none)";
  std::string text = "dn=" + v3Form(entry->getDN());
  for (const char* name : {"cn", "sn"}) {
    Attribute* attribute = entry->getAttribute(name);
    DList* values = attribute ? attribute->getStringValues() : nullptr;
    for (void* value = values ? values->getFirst() : nullptr; value != nullptr;
         value = values->getNext())
      text += std::string(" ") + name + "=[" + static_cast<const char*>(value) + "]";
    connection.deleteObject(values);
  }
  return text;
}

class EscapedDnAgainstSlapd : public ::testing::Test {
 protected:
  void SetUp() override {
    const SlapdSettings& server = SlapdServer::shared();
    base = "ou=escaped" + std::to_string(getpid()) + ",dc=test";
    folder =
        std::filesystem::temp_directory_path() / ("tevcpp-escaped-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    file = folder + "/store.ldif";
    std::ofstream(file) << ldifOf(base);
    // ldapadd -c: the base entry dc=test exists on the server already.
    const std::string add = "ldapadd -c -x -H ldap://127.0.0.1:" + std::to_string(server.port) +
                            " -D '" + server.rootDn + "' -y '" + server.dir + "/rootpw' -f '" +
                            file + "' >/dev/null 2>&1";
    ASSERT_NE(std::system(add.c_str()), -1);
    DException* error = nullptr;
    slapd.connect(("LDAP://127.0.0.1:" + std::to_string(server.port)).c_str(), 0,
                  server.rootDn.c_str(), server.rootPassword.c_str(), &error);
    ASSERT_EQ(error, nullptr);
    forgetFileStore();
    store.connect(("FILE://" + file).c_str(), 0, &error);
    ASSERT_EQ(error, nullptr);
  }
  void TearDown() override {
    DException* error = nullptr;
    store.disconnect(&error);
    store.deleteObject(error);
    forgetFileStore();
    const SlapdSettings& server = SlapdServer::shared();
    const std::string remove =
        "ldapdelete -r -x -H ldap://127.0.0.1:" + std::to_string(server.port) + " -D '" +
        server.rootDn + "' -y '" + server.dir + "/rootpw' '" + base + "' >/dev/null 2>&1";
    EXPECT_NE(std::system(remove.c_str()), -1);
    std::filesystem::remove_all(folder);
  }

  // What read gives on one connection.
  std::string readOn(DConnection& connection, const std::string& dn) {
    DException* error = nullptr;
    DEntry* entry = connection.read(dn.c_str(), &error);
    const std::string text = describe(connection, entry);
    connection.deleteObject(entry);
    connection.deleteObject(error);
    return text;
  }

  // The entries a search finds on one connection, in order.
  std::string searchOn(DConnection& connection, const std::string& searchBase, int scope,
                       const char* filter) {
    DException* error = nullptr;
    SearchResults* results =
        connection.search(searchBase.c_str(), scope, filter, nullptr, false, &error);
    std::string text;
    for (DEntry* entry = results ? results->first() : nullptr; entry; entry = results->next())
      text += describe(connection, entry) + "\n";
    connection.deleteObject(results);
    connection.deleteObject(error);
    return text;
  }

  std::string base, folder, file;
  DConnection slapd, store;
};

TEST_F(EscapedDnAgainstSlapd, ReadsGiveTheSameEntries) {
  for (const std::string& dn : escapedDns(base)) {
    const std::string fromSlapd = readOn(slapd, dn);
    EXPECT_NE(fromSlapd, "(none)") << dn;
    EXPECT_EQ(readOn(store, dn), fromSlapd) << dn;
  }
  // Other spellings of the same DNs, and DNs that only look alike.
  for (const std::string& dn : {"CN=smith\\2C john , " + base, "cn=\\ LEAD," + base,
                                "cn=lead," + base, "cn=backslash," + base, "cn=trail," + base})
    EXPECT_EQ(readOn(store, dn), readOn(slapd, dn)) << dn;
}

TEST_F(EscapedDnAgainstSlapd, SearchesFindTheSameEntries) {
  const std::string parent = escapedDns(base)[0];
  EXPECT_EQ(searchOn(store, parent, 1, "(objectClass=*)"),
            searchOn(slapd, parent, 1, "(objectClass=*)"));
  for (const char* filter : {"(cn=star\\2a\\28paren\\29)", "(cn=back\\5cslash)"}) {
    const std::string fromSlapd = searchOn(slapd, base, 2, filter);
    EXPECT_NE(fromSlapd, "") << filter;
    EXPECT_EQ(searchOn(store, base, 2, filter), fromSlapd) << filter;
  }
}

TEST_F(EscapedDnAgainstSlapd, ASavedStoreReadsBackTheSame) {
  DEntry* added = store.newDEntry(("cn=Doe\\, Jane," + base).c_str());
  added->addAttribute(store.newAttribute("objectClass", "person"));
  added->addAttribute(store.newAttribute("cn", "Doe, Jane"));
  added->addAttribute(store.newAttribute("sn", "Doe"));
  DException* error = nullptr;
  store.add(added, &error);
  slapd.add(added, &error);
  store.deleteObject(added);
  ASSERT_EQ(error, nullptr);
  store.disconnect(&error);
  ASSERT_EQ(error, nullptr);
  // The saved file names every entry by the DN it was given.
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const std::string& dn : escapedDns(base))
    EXPECT_NE(text.find("dn: " + dn + "\n"), std::string::npos) << dn << " in\n" << text;
  store.connect(("FILE://" + file).c_str(), 0, &error);
  ASSERT_EQ(error, nullptr);
  for (const std::string& dn : escapedDns(base))
    EXPECT_EQ(readOn(store, dn), readOn(slapd, dn)) << dn;
  EXPECT_EQ(readOn(store, "cn=Doe\\, Jane," + base), readOn(slapd, "cn=Doe\\, Jane," + base));
}

}  // namespace

namespace {

TEST_F(EscapedDnAgainstSlapd, MovesAnEntryWhoseRdnHoldsAnEscapedComma) {
  const std::vector<std::string> dns = escapedDns(base);
  const std::string rdn = "cn=Smith\\, John+sn=Smith";
  const std::string newParent = dns[6];
  for (DConnection* connection : {&slapd, &store}) {
    DException* error = nullptr;
    connection->rename(dns[1].c_str(), rdn.c_str(), newParent.c_str(), true, &error);
    EXPECT_EQ(error, nullptr) << (connection == &store ? "store" : "slapd");
    connection->deleteObject(error);
  }
  const std::string moved = rdn + "," + newParent;
  EXPECT_NE(readOn(slapd, moved), "(none)");
  EXPECT_EQ(readOn(store, moved), readOn(slapd, moved));
  EXPECT_EQ(readOn(store, dns[1]), readOn(slapd, dns[1]));
}

}  // namespace
