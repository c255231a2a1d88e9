// The configuration written through the LDIF file back end, loaded into a
// real slapd with the project's schema, and read back through both: the
// file connection and the LDAP converter with the LDAP search result.
#include <ldap.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "connection/file_store_state.h"
#include "entry_test_support.h"
#include "ldif_fixture.h"
#include "pair_converter.h"
#include "pylldci/connection/pyl_file_connection.h"
#include "pylldci/connection/pyl_search_result.h"
#include "pylldci/conversion/pyl_entry.h"
#include "pylldci/entry_model/pyl_directory_layout.h"
#include "pylldci/entry_model/pyl_ldap_names.h"
#include "pylldci/flat_file/flat_file_db.h"
#include "pylldci/flat_file/pyl_lock.h"
#include "slapd_test/slapd_server.h"
#include "tevbkld/ldap_cext.h"
#include "tevbkld/ldap_cext_passthrough.h"
#include "typed_entry_cases.h"

namespace {

using directory_test::normalised;
using directory_test::PairConverter;
using directory_test::Pairs;
using pylldci_test::TypedEntryCase;

// The converter lives on this function's stack, so the entry is detached from it before returning
// and keeps no pointer to a dead object. Normalising makes two exports comparable whatever the
// order of the attributes or the case of their names. A failed export marks the test as failed but
// still returns the pairs written so far.
Pairs exported(pylTypedEntryImpl& entry) {
  PairConverter out;
  entry.setConvert(nullptr, &out);
  EXPECT_TRUE(entry.attr_export(nullptr));
  entry.setConvert(nullptr, nullptr);
  return normalised(out.written);
}

// Relies on the gateway types standing next to each other in the enumeration, both ends included.
// A type inserted between them would be looked for below the gateway domain instead of the product
// base.
bool isGatewayType(pylEntryType type) {
  return type >= pylETGatewayConfiguration && type <= pylETFromMessagePartner;
}

// unique_ptr calls this only for a handle that is not null, so a failed open is not unbound.
struct HandleCloser {
  void operator()(st_ldapcext* h) const { ldap_cext_unbind(h); }
};

// The LDIF skeleton of one configuration: root, context entry, product and
// gateway bases with the domain east, and the container of every type.
std::string skeleton(const std::string& root) {
  // The empty line at the end closes the LDIF record; without it the next record would run into
  // this one.
  auto domain = [](const std::string& dn, const std::string& dc) {
    return "dn: " + dn + "\nobjectclass: domain\ndc: " + dc + "\n\n";
  };
  // The root must begin with "dc=": the three characters are skipped and the text up to the first
  // comma is taken, so "dc=files42,dc=x" has its comma at 10 and gives the 7 characters "files42".
  std::string text = domain(root, root.substr(3, root.find(',') - 3));
  text += "dn: cn=ctx," + root + "\nobjectclass: context\ncn: ctx\ncommonroot: " + root + "\n\n";
  // Parents come before their children, because loadFileIntoServer adds the objects in file order
  // and a directory server refuses an entry whose parent does not exist.
  text += domain(pylProductBase(root), "Vela") + domain(pylGatewayBase(root), "qor");
  std::string east = "dc=east," + pylGatewayBase(root);
  text += domain(east, "east");
  for (const TypedEntryCase& c : pylldci_test::typedEntryCases()) {
    // These entries lie outside the product and gateway bases, so they get no container here.
    if (c.type == pylETLdapServer) continue;
    std::string parent = isGatewayType(c.type) ? east : pylProductBase(root);
    text += domain("dc=" + std::string(c.objectClass) + "," + parent, c.objectClass);
  }
  return text;
}

// The suite shares one root DN and one LDIF file, while each test gets its own file connection and
// its own bound LDAP handle. What one test writes to the file or the server is therefore still
// there for the next one.
class FileStoreThroughSlapd : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const slapd_test::SlapdSettings& server = slapd_test::SlapdServer::shared();
    // The process id keeps this run's entries apart from those of another process that uses the
    // same base DN.
    root_ = new std::string("dc=files" + std::to_string(getpid()) + "," + server.baseDn);
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char folder[] = "/tmp/pylldci-slapd.XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp");
    file_ = new std::string(std::string(folder) + "/dir.ldif");
    std::FILE* out = std::fopen(file_->c_str(), "w");
    std::string text = skeleton(*root_);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  static void TearDownTestSuite() {
    std::string folder = file_->substr(0, file_->rfind('/'));
    // The file goes first, since rmdir removes only an empty folder.
    unlink(file_->c_str());
    rmdir(folder.c_str());
    delete file_;
    delete root_;
  }

  void SetUp() override {
    pylLock::makeMutex(3);
    {
      pylLock lock(3);
      // The flat file database and the file store state outlive a single test. Both are reset
      // under lock 3, so the connection made below starts from the file and not from what an
      // earlier test left in memory. The inner block releases the lock before that connection is
      // constructed.
      FlatFileDB::DeleteInstance();
      pylldci::fileStoreState() = pylldci::FileStoreState{};
    }
    connection_ =
        std::make_unique<pylFileConnection>(ctl_.get(), (*file_ + "/cn=ctx," + *root_).c_str());
    // The connection was given the DN of the context entry, yet the expected base is the root.
    // This proves that the commonroot value was read from the file.
    ASSERT_STREQ(connection_->getBaseDn(ctl_.get()), root_->c_str());
    const slapd_test::SlapdSettings& server = slapd_test::SlapdServer::shared();
    ld_.reset(ldap_cext_open(server.url.c_str(), 0, 0));
    ASSERT_NE(ld_, nullptr);
    ASSERT_EQ(
        ldap_cext_simple_bind_s(ld_.get(), server.rootDn.c_str(), server.rootPassword.c_str(), 0),
        0);
  }

  // The connection is destroyed before the store is reset beneath it. This also runs when SetUp
  // stopped at a failed assertion, where resetting an empty pointer does nothing.
  void TearDown() override {
    connection_.reset();
    pylLock lock(3);
    FlatFileDB::DeleteInstance();
    pylldci::fileStoreState() = pylldci::FileStoreState{};
  }

  // Every object of the saved file added to the server, in file order, with
  // the server's attribute names.
  void loadFileIntoServer() {
    // A separate database object parses the file again, so the server receives what was really
    // saved and not what the connection holds in memory.
    FlatFileDB saved;
    ASSERT_TRUE(saved.Load(nullptr, file_->c_str(), nullptr));
    for (FFObject* object = saved.head(); object; object = object->next()) {
      // LDAP wants all values of an attribute in one modification, whereas the scan yields one
      // value at a time; the map gathers them by server attribute name.
      std::map<std::string, std::vector<std::string>> byName;
      FFValueScan scan;
      object->StartValueScan(scan, nullptr);
      const char* name = nullptr;
      // NextValue also sets the name. The pair "dn" is left out because the DN is passed to the
      // add call separately and is not an attribute.
      while (const char* value = object->NextValue(scan, name))
        if (std::string(name) != "dn") byName[pylLdapAttributeName(name)].push_back(value);
      object->EndValueScan(scan);
      // Sized once and never grown, because the list keeps pointers to its elements. The strings
      // in byName and the arrays in values must likewise live until the add call has returned.
      std::vector<LDAPMod> mods(byName.size());
      std::vector<std::vector<char*>> values;
      std::vector<LDAPMod*> list;
      values.reserve(byName.size());
      size_t i = 0;
      for (auto& [attribute, texts] : byName) {
        values.emplace_back();
        for (std::string& t : texts) values.back().push_back(t.data());
        // The C library finds the end of the values by a null pointer, so two values "a" and "b"
        // become the array a, b, null. The list of modifications is closed in the same way.
        values.back().push_back(nullptr);
        mods[i] =
            LDAPMod{LDAP_MOD_ADD, const_cast<char*>(attribute.c_str()), {values.back().data()}};
        list.push_back(&mods[i++]);
      }
      list.push_back(nullptr);
      int rc = ldap_add_ext_s(ld_.get()->ld, object->getDn(), list.data(), nullptr, nullptr);
      // An existing entry is accepted because both tests load the same file below the same root,
      // and the second load meets the first one's entries. A failed assertion leaves only this
      // helper; the calling test goes on.
      ASSERT_TRUE(rc == LDAP_SUCCESS || rc == LDAP_ALREADY_EXISTS)
          << object->getDn() << ": " << ldap_err2string(rc);
    }
  }

  static std::string* root_;
  static std::string* file_;
  pylldci_test::RecordingControlBlock ctl_;
  std::unique_ptr<pylFileConnection> connection_;
  std::unique_ptr<st_ldapcext, HandleCloser> ld_;
};

std::string* FileStoreThroughSlapd::root_ = nullptr;
std::string* FileStoreThroughSlapd::file_ = nullptr;

// First each entry is imported from the fixture, written through the file connection and exported
// as the expected pairs. Then the file is loaded into the server, and each entry is read from both
// places and compared with those pairs.
TEST_F(FileStoreThroughSlapd, EveryTypeReadsBackEqualThroughBoth) {
  auto fixture = pylldci_test::readLdifFixture(VELA_ENTRY_FIXTURE);
  struct Written {
    const TypedEntryCase* c;
    std::string name;
    Pairs pairs;
  };
  std::vector<Written> written;
  for (const TypedEntryCase& c : pylldci_test::typedEntryCases()) {
    if (c.type == pylETLdapServer) continue;  // its DN stands outside every base
    auto found = std::find_if(fixture.begin(), fixture.end(),
                              [&c](const auto& e) { return e.objectClass == c.objectClass; });
    ASSERT_NE(found, fixture.end()) << c.objectClass;
    auto entry = pylMakeTypedEntry(c.type);
    PairConverter in(found->attributes);
    entry->setConvert(nullptr, &in);
    ASSERT_TRUE(entry->attr_import(nullptr)) << c.objectClass;
    pylEntry out(true);
    // The same entry now exports into a directory converter instead of importing from the prepared
    // pairs, so the file receives exactly what the entry took in.
    entry->setConvert(ctl_.get(), &out);
    ASSERT_TRUE(entry->attr_export(ctl_.get()));
    const char* gateway = isGatewayType(c.type) ? "east" : nullptr;
    ASSERT_TRUE(connection_->add(ctl_.get(), entry->getName(), c.type, &out, gateway))
        << c.objectClass;
    // The expected pairs come from the filled entry and not from the raw fixture, so all three
    // sides of the comparison have passed through the same export.
    written.push_back({&c, entry->getName(), exported(*entry)});
  }
  ASSERT_TRUE(ctl_.errors.empty()) << ctl_.errors[0].text;
  FlatFileDB saved;
  ASSERT_TRUE(saved.Load(nullptr, file_->c_str(), nullptr));
  FFObject* dictionary = saved.FirstObject(pylETDictionary);
  ASSERT_NE(dictionary, nullptr);
  // Looking up by type alone and by type and name must lead to the same object, which holds as
  // long as the fixture's dictionary is named "entry".
  EXPECT_EQ(saved.FirstObject(pylETDictionary, "entry", nullptr), dictionary);
  loadFileIntoServer();

  for (const Written& w : written) {
    const char* gateway = isGatewayType(w.c->type) ? "east" : nullptr;
    pylEntry fromFile(true);
    ASSERT_EQ(connection_->get(ctl_.get(), w.name.c_str(), w.c->type, &fromFile, gateway), 1);
    auto fileCopy = pylMakeTypedEntry(w.c->type);
    fileCopy->setConvert(ctl_.get(), &fromFile);
    ASSERT_TRUE(fileCopy->attr_import(ctl_.get()));
    EXPECT_EQ(exported(*fileCopy), w.pairs) << w.c->objectClass;

    char* dn = connection_->nameToDn(ctl_.get(), w.name.c_str(), w.c->type, gateway);
    LDAPMessage* message = nullptr;
    ASSERT_EQ(ldap_cext_search_s(ld_.get(), dn, LDAP_SCOPE_BASE, "(objectClass=*)", nullptr, 0,
                                 &message, 0),
              0)
        << dn;
    // The caller owns the DN. It is freed only here because the failure text above still prints
    // it.
    std::free(dn);
    LdapSearchResult result;
    result.UpdateSearchResult(ld_.get(), message);
    ASSERT_EQ(result.CountEntries(), 1);
    char** cns = result.getCNs();
    ASSERT_NE(cns, nullptr);
    EXPECT_EQ(cns[0], w.name);
    pylEntry fromServer;
    fromServer.setEntPriv(ld_.get());
    fromServer.setEntry(ldap_cext_first_entry(ld_.get(), message));
    auto serverCopy = pylMakeTypedEntry(w.c->type);
    serverCopy->setConvert(ctl_.get(), &fromServer);
    ASSERT_TRUE(serverCopy->attr_import(ctl_.get()));
    EXPECT_EQ(exported(*serverCopy), w.pairs) << w.c->objectClass;
    EXPECT_STREQ(result[0].getObjectclass(), w.c->objectClass);
  }
}

// Loads the file itself, so it works alone as well as after the other test: the skeleton already
// holds the containers it searches for.
TEST_F(FileStoreThroughSlapd, LdapConverterReadsValuesAndReportsMissingOnes) {
  loadFileIntoServer();
  LDAPMessage* message = nullptr;
  std::string base = pylProductBase(*root_);
  ASSERT_EQ(ldap_cext_search_s(ld_.get(), base.c_str(), LDAP_SCOPE_ONELEVEL, "(objectClass=domain)",
                               nullptr, 0, &message, 0),
            0);
  LdapSearchResult result;
  result.UpdateSearchResult(ld_.get(), message);
  int count = result.CountEntries();
  // Only containers directly below the product base are counted; those of the gateway types lie
  // under another base.
  EXPECT_GE(count, 15);
  // The index one past the last entry gives a null entry, while a negative index still gives a
  // real one.
  EXPECT_TRUE(result[count].isNULL());
  EXPECT_FALSE(result[-1].isNULL());
  pylEntry converter;
  converter.setEntPriv(ld_.get());
  converter.setEntry(ldap_cext_first_entry(ld_.get(), message));
  bool found = false;
  char* dc = converter.getString(ctl_.get(), "dc", found, 0, true);
  EXPECT_TRUE(found);
  EXPECT_GT(std::strlen(dc), 0u);
  std::free(dc);
  // Index 1 asks for a second dc, but each container has just one. The single recorded error
  // therefore belongs to this call and shows that the read at index 0 reported nothing.
  std::free(converter.getString(ctl_.get(), "dc", found, 1, true));
  EXPECT_FALSE(found);
  ASSERT_EQ(ctl_.errors.size(), 1u);
  EXPECT_EQ(ctl_.errors[0].returnCode, 80u);
  EXPECT_EQ(ctl_.errors[0].position, 2);
  EXPECT_EQ(ctl_.errors[0].text, "dc");
}

}  // namespace
