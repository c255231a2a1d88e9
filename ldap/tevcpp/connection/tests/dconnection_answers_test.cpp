// Answers of a real slapd at their edges: many and binary values, limits
// reached, referrals among the entries, answers asked for after the
// connection went.
#include <gtest/gtest.h>
#include <ldap.h>

#include <string>
#include <vector>

#include "slapd_test/silent_server.h"
#include "slapd_unit.h"
#include "taken_error.h"
#include "tevcpp/dconnection.h"

namespace {

using slapd_test::SlapdServer;

// Adds an LDIF as the server's root (ldapmodify -a); referrals go in with
// the ManageDsaIT control, as the tool's -M sends it.
void addLdif(const std::string& ldif) {
  ASSERT_EQ(slapd_test::ldapModify(SlapdServer::shared(), ldif, true), 0) << ldif;
}

std::string referralLdif(const std::string& dn, const std::string& to) {
  return "dn: " + dn + "\nobjectClass: referral\nobjectClass: extensibleObject\nref: " + to +
         "/ou=elsewhere,dc=test\n";
}

// Removes what a test added below its unit, deepest first, the referrals
// with the control that lets a client touch them.
void removeReferral(const std::string& dn) {
  LDAP* ld = nullptr;
  ASSERT_EQ(ldap_initialize(&ld, SlapdServer::shared().url.c_str()), LDAP_SUCCESS);
  int version = LDAP_VERSION3;
  ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
  berval password{SlapdServer::shared().rootPassword.size(),
                  const_cast<char*>(SlapdServer::shared().rootPassword.data())};
  ASSERT_EQ(ldap_sasl_bind_s(ld, SlapdServer::shared().rootDn.c_str(), LDAP_SASL_SIMPLE, &password,
                             nullptr, nullptr, nullptr),
            LDAP_SUCCESS);
  LDAPControl manage{const_cast<char*>(LDAP_CONTROL_MANAGEDSAIT), {0, nullptr}, 1};
  LDAPControl* controls[] = {&manage, nullptr};
  EXPECT_EQ(ldap_delete_ext_s(ld, dn.c_str(), controls, nullptr), LDAP_SUCCESS) << dn;
  ldap_unbind_ext_s(ld, nullptr, nullptr);
}

class Answers : public SlapdTest {
 protected:
  // Adds the entry (and frees it), then reads it back; null on failure.
  DEntry* addAndRead(DEntry* entry) {
    const std::string added = entry->getDN();
    DException* error = nullptr;
    connection.add(entry, &error);
    connection.deleteObject(entry);
    EXPECT_EQ(error, nullptr) << take(connection, error).text;
    DEntry* read = connection.read(added.c_str(), &error);
    EXPECT_NE(read, nullptr) << take(connection, error).text;
    return read;
  }

  std::vector<std::string> valuesOf(DEntry* entry, const char* name) {
    std::vector<std::string> out;
    Attribute* attribute = entry ? entry->getAttribute(name) : nullptr;
    DList* values = attribute ? attribute->getBinaryValues() : nullptr;
    for (void* value = values ? values->getFirst() : nullptr; value; value = values->getNext()) {
      const auto* binary = static_cast<const Dbinary*>(value);
      out.emplace_back(binary->data, binary->length);
    }
    connection.deleteObject(values);
    return out;
  }
};

TEST_F(Answers, ThousandsOfValuesComeBackEveryOne) {
  DEntry* entry = person("many");
  Attribute* description = connection.newAttribute("description");
  std::vector<std::string> sent;
  for (int i = 0; i < 3000; ++i) {
    sent.push_back("value " + std::to_string(i) + std::string(i % 97, 'x'));
    description->addValue(sent.back().c_str());
  }
  entry->addAttribute(description);
  DEntry* read = addAndRead(entry);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(valuesOf(read, "description"), sent);
  connection.deleteObject(read);
}

TEST_F(Answers, BinaryValuesKeepEveryByte) {
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>((i * 37) & 0xFF));
  bytes[0] = '\0';
  DEntry* entry = connection.newDEntry(("cn=photo," + base).c_str());
  entry->addAttribute(connection.newAttribute("objectClass", "inetOrgPerson"));
  entry->addAttribute(connection.newAttribute("cn", "photo"));
  entry->addAttribute(connection.newAttribute("sn", "Photo"));
  Attribute* photo = connection.newAttribute("jpegPhoto");
  const Dbinary value{static_cast<uint32_t>(bytes.size()), bytes.data()};
  photo->addValue(&value);
  entry->addAttribute(photo);
  DEntry* read = addAndRead(entry);
  ASSERT_NE(read, nullptr);
  const std::vector<std::string> back = valuesOf(read, "jpegPhoto");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(back[0] == bytes) << "length " << back[0].size();
  // A binary value cannot be compared as text: refused before sending.
  DException* error = nullptr;
  Attribute* asked = connection.newAttribute("jpegPhoto");
  asked->addValue(&value);
  EXPECT_FALSE(connection.compare(dn("photo").c_str(), asked, &error));
  const Failure failure = take(connection, error);
  EXPECT_EQ(failure.code, 603);
  EXPECT_NE(failure.text.find("ERROR: only string values supported"), std::string::npos);
  connection.deleteObject(asked);
  connection.deleteObject(read);
}

// A size limit reached is a failed search, never a short success, both
// when the answer is waited for and when it is collected later.
TEST_F(Answers, ASizeLimitReachedIsReportedWithTheServersCode) {
  for (const char* cn : {"a", "b", "c", "d", "e"}) addPerson(cn);
  SearchConstraints* two = connection.newSearchConstraints(0, 2);
  DException* error = nullptr;
  EXPECT_EQ(connection.search(base.c_str(), 1, "(cn=*)", nullptr, false, two, &error), nullptr);
  Failure failure = take(connection, error);
  EXPECT_EQ(failure.code, 609);
  EXPECT_EQ(failure.ldap, LDAP_SIZELIMIT_EXCEEDED);
  const int32_t id = connection.search_asyn(base.c_str(), 1, "(cn=*)", nullptr, false, two, &error);
  ASSERT_GT(id, 0) << take(connection, error).text;
  Results* answer = connection.getResult(id, 10000);
  ASSERT_NE(answer, nullptr);
  EXPECT_TRUE(answer->IsType(RES_SEARCH));
  EXPECT_EQ(answer->getSearchResult(&error), nullptr);
  failure = take(connection, error);
  EXPECT_EQ(failure.code, 609);
  EXPECT_EQ(failure.ldap, LDAP_SIZELIMIT_EXCEEDED);
  connection.deleteObject(answer);
  // The limit stays on the client connection until the next search sets
  // its own: without constraints every entry comes.
  connection.deleteObject(two);
  SearchResults* all = connection.search(base.c_str(), 1, "(cn=*)", nullptr, true, &error);
  ASSERT_NE(all, nullptr) << take(connection, error).text;
  int count = 0;
  for (DEntry* entry = all->first(); entry; entry = all->next()) ++count;
  EXPECT_EQ(count, 5);
  connection.deleteObject(all);
}

// A referral among the children: the server sends a reference, which
// holds no entry. Whether the reference or an entry comes first, the
// answer is a search's, and the entries are all there.
TEST_F(Answers, AReferralAmongTheChildrenLeavesTheEntriesWhole) {
  slapd_test::SilentServer elsewhere;
  const std::string onlyReferral = "ou=refonly," + base;
  const std::string mixed = "ou=mixed," + base;
  addLdif("dn: " + onlyReferral + "\nobjectClass: organizationalUnit\n\n" +
          referralLdif("ou=away," + onlyReferral, elsewhere.url()) + "\ndn: " + mixed +
          "\nobjectClass: organizationalUnit\n\n" +
          referralLdif("ou=away," + mixed, elsewhere.url()));
  addLdif("dn: cn=after," + mixed + "\nobjectClass: person\ncn: after\nsn: After\n");
  // Over a server list and over a direct connection to the one server.
  DConnection direct;
  DException* error = nullptr;
  direct.connect("127.0.0.1", SlapdServer::shared().port, &error);
  ASSERT_EQ(error, nullptr) << take(direct, error).text;
  direct.setOperationTimeout(20);
  struct Case {
    DConnection* over;
    std::string base;
    int entries;
  };
  for (const Case& c : {Case{&connection, onlyReferral, 0}, Case{&connection, mixed, 1},
                        Case{&direct, onlyReferral, 0}, Case{&direct, mixed, 1}}) {
    DConnection& on = *c.over;
    SearchResults* now = on.search(c.base.c_str(), 1, "(objectclass=*)", nullptr, true, &error);
    ASSERT_NE(now, nullptr) << c.base << ": " << take(on, error).text;
    int count = 0;
    for (DEntry* entry = now->first(); entry; entry = now->next()) ++count;
    EXPECT_EQ(count, c.entries) << c.base;
    on.deleteObject(now);

    const int32_t id = on.search_asyn(c.base.c_str(), 1, "(objectclass=*)", nullptr, true, &error);
    ASSERT_GT(id, 0) << take(on, error).text;
    Results* answer = on.getResult(id, 10000);
    ASSERT_NE(answer, nullptr) << c.base;
    EXPECT_TRUE(answer->IsType(RES_SEARCH)) << c.base;
    SearchResults* later = answer->getSearchResult(&error);
    ASSERT_NE(later, nullptr) << c.base << ": " << take(on, error).text;
    count = 0;
    for (DEntry* entry = later->first(); entry; entry = later->next()) ++count;
    EXPECT_EQ(count, c.entries) << c.base;
    on.deleteObject(answer);
    // The answer was collected whole: nothing of it is left to take.
    EXPECT_EQ(on.getResult(-1, 200), nullptr) << c.base;
  }
  EXPECT_EQ(elsewhere.connections(), 0) << "a server named by the data was contacted";
  removeReferral("ou=away," + onlyReferral);
  removeReferral("ou=away," + mixed);
  connection.remove(("cn=after," + mixed).c_str(), nullptr);
  connection.remove(onlyReferral.c_str(), nullptr);
  connection.remove(mixed.c_str(), nullptr);
}

// A wait for an answer that cannot come (a request of an earlier
// connection, one never sent, one whose answer was taken) ends at once
// with 613 and the client's "no results returned", never as a hang.
TEST_F(Answers, AnAnswerThatCannotComeIsNotWaitedFor) {
  addPerson("gone");
  DException* error = nullptr;
  const int32_t earlier =
      connection.search_asyn(base.c_str(), 1, "(cn=gone)", nullptr, false, &error);
  ASSERT_GT(earlier, 0);
  connection.disconnect(&error);
  ASSERT_EQ(error, nullptr) << take(connection, error).text;
  EXPECT_EQ(connection.getResult(earlier, 0), nullptr) << "no connection";
  const slapd_test::SlapdSettings& server = SlapdServer::shared();
  connection.connect(url.c_str(), 0, server.rootDn.c_str(), server.rootPassword.c_str(), &error);
  ASSERT_EQ(error, nullptr) << take(connection, error).text;
  const int32_t taken = connection.read_asyn(dn("gone").c_str(), &error);
  ASSERT_GT(taken, 0);
  Results* read = connection.getResult(taken, 0);
  ASSERT_NE(read, nullptr);
  DEntry* entry = read->getReadResult(&error);
  EXPECT_NE(entry, nullptr) << take(connection, error).text;
  connection.deleteObject(read);
  struct Case {
    const char* what;
    int32_t messageId;
  };
  for (const Case& c : {Case{"an earlier connection's", earlier}, Case{"a taken one", taken},
                        Case{"one never sent", taken + 1000}, Case{"any", -1}}) {
    Results* none = connection.getResult(c.messageId, 0);
    ASSERT_NE(none, nullptr) << c.what;
    EXPECT_TRUE(none->IsType(RES_UNKNOWN)) << c.what;
    EXPECT_EQ(none->getID(), c.messageId) << c.what;
    none->getSearchResult(&error);
    const Failure failure = take(connection, error);
    EXPECT_EQ(failure.code, 613) << c.what;
    EXPECT_EQ(failure.ldap, 0x5E) << c.what;
    EXPECT_NE(failure.text.find("ERROR: can not get result"), std::string::npos) << failure.text;
    connection.deleteObject(none);
  }
  // A bounded wait for any answer with nothing sent: nothing arrived.
  EXPECT_EQ(connection.getResult(-1, 1500), nullptr);
  // A direct connection to the one server answers the same.
  DConnection direct;
  direct.connect("127.0.0.1", server.port, &error);
  ASSERT_EQ(error, nullptr) << take(direct, error).text;
  Results* none = direct.getResult(7, 0);
  ASSERT_NE(none, nullptr);
  none->getSearchResult(&error);
  EXPECT_EQ(take(direct, error).ldap, 0x5E);
  direct.deleteObject(none);
}

}  // namespace
