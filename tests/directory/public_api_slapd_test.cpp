// The public directory API against a real slapd and against an LDIF file:
// every public entry class written and read back, and the move to the
// backup file when the server goes down.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "pylfldc/pyl_from_mp_configuration.h"
#include "pylfldc/pyl_gateway_configuration.h"
#include "pylfldc/pyl_to_mp_configuration.h"
#include "pylldc/pyl_audit.h"
#include "pylldc/pyl_bridge.h"
#include "pylldc/pyl_business_component.h"
#include "pylldc/pyl_business_element.h"
#include "pylldc/pyl_business_service.h"
#include "pylldc/pyl_client.h"
#include "pylldc/pyl_dictionary.h"
#include "pylldc/pyl_dir_interface.h"
#include "pylldc/pyl_error_profile.h"
#include "pylldc/pyl_get_profile.h"
#include "pylldc/pyl_ldap_server.h"
#include "pylldc/pyl_location.h"
#include "pylldc/pyl_message_description.h"
#include "pylldc/pyl_node.h"
#include "pylldc/pyl_put_profile.h"
#include "pylldc/pyl_startup.h"
#include "pylldc/pyl_subnet_utils.h"
#include "pylldci/conversion/pyl_entry.h"
#include "pylldci/typed_entries/pyl_entry_factory.h"
#include "slapd_test/slapd_server.h"
#include "typed_entry_cases.h"

namespace {

using pylldci_test::TypedEntryCase;

// Entries of the gateway types live below this domain. The skeleton does not contain it, so a test
// has to call addGateway before it adds such an entry.
constexpr const char* kGateway = "east";

// A public entry of the type.
using PublicEntry = std::unique_ptr<pylDirEntry>;

// Gives each concrete class the same return type, so that makePublic can choose between them in
// one switch.
template <class Entry>
PublicEntry make() {
  return std::make_unique<Entry>();
}

// Moves the values of one entry into another the way the directory does:
// the source exports into a converter, the target imports from it.
template <class From, class To>
bool transfer(From& from, To& to) {
  // The converter exists only during this call, so both entries are detached from it again, even
  // when a step fails. If the export fails, the import is skipped and the target keeps its values.
  pylEntry converter(true);
  from.setConvert(nullptr, &converter);
  bool moved = from.attr_export(nullptr);
  from.setConvert(nullptr, nullptr);
  to.setConvert(nullptr, &converter);
  moved = moved && to.attr_import(nullptr);
  to.setConvert(nullptr, nullptr);
  return moved;
}

// Maps an entry type to its public class. A type without a case gives a null pointer, which the
// round trip reports as a failure, so a new type needs a case here as well as its test data.
PublicEntry makePublic(pylEntryType type) {
  switch (type) {
    case pylETBusinessService:
      return make<pylBusinessService>();
    case pylETBusinessComponent:
      return make<pylBusinessComponent>();
    case pylETBusinessElement:
      return make<pylBusinessElement>();
    case pylETBridge:
      return make<pylBridge>();
    case pylETMessageDescription:
      return make<pylMessageDescription>();
    case pylETClient:
      return make<pylClient>();
    case pylETStartup:
      return make<pylStartup>();
    case pylETLocation:
      return make<pylLocation>();
    case pylETAudit:
      return make<pylAudit>();
    case pylETSubnetUtils:
      return make<pylSubnetUtils>();
    case pylETErrorProfile:
      return make<pylErrorProfile>();
    case pylETPutProfile:
      return make<pylPutProfile>();
    case pylETGetProfile:
      return make<pylGetProfile>();
    case pylETDictionary:
      return make<pylDictionary>();
    case pylETGatewayConfiguration:
      return make<pylGatewayConfiguration>();
    case pylETToMessagePartner:
      return make<pylToMPConfiguration>();
    case pylETFromMessagePartner:
      return make<pylFromMPConfiguration>();
    case pylETLdapServer:
      return make<pylLdapServer>();
    case pylETNode:
      return make<pylNode>();
    default:
      return {};
  }
}

// The range depends on the gateway types being neighbours in the enumeration. Every other type
// gets null, which means that no gateway is involved.
const char* gatewayOf(pylEntryType type) {
  return type >= pylETGatewayConfiguration && type <= pylETFromMessagePartner ? kGateway : nullptr;
}

// The configuration skeleton below root: context entry, product base with
// one container per entry type, gateway base.
std::string skeleton(const std::string& root) {
  // Takes the value of the first component: in "dc=file,dc=test" the comma is at 7, so the 4
  // characters after "dc=" give "file".
  std::string rdn = root.substr(3, root.find(',') - 3);
  std::ostringstream ldif;
  // Every parent is written before its children, since the server adds the records in this order
  // and refuses an entry without a parent.
  ldif << "dn: " << root << "\nobjectclass: domain\ndc: " << rdn << "\n\n";
  ldif << "dn: cn=ctx," << root << "\nobjectclass: context\ncn: ctx\ncommonroot: " << root
       << "\n\n";
  ldif << "dn: dc=Vela," << root << "\nobjectclass: domain\ndc: Vela\n\n";
  // The gateway types are absent because addGateway creates their containers together with the
  // domain.
  for (const char* container :
       {"BusinessService", "BusinessComponent", "BusinessElement", "Bridge", "MessageDescription",
        "Client", "Startup", "Location", "Audit", "SubnetUtils", "ErrorProfile", "PutProfile",
        "GetProfile", "Dictionary", "Node"}) {
    ldif << "dn: dc=" << container << ",dc=Vela," << root
         << "\nobjectclass: domain\ndc: " << container << "\n\n";
  }
  ldif << "dn: dc=qor," << root << "\nobjectclass: domain\ndc: qor\n\n";
  return ldif.str();
}

// A file that cannot be opened reads as an empty string, so a search for expected text in it then
// fails.
std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Interfaces are released through the library's own function and not by delete, matching
// makeInterface.
struct DirDeleter {
  void operator()(pylDirInterface* dir) const { pylDirInterface::deleteInterface(dir); }
};
using Dir = std::unique_ptr<pylDirInterface, DirDeleter>;

// Owns a temporary folder for the lifetime of the object. Declare it before any interface that
// uses a file in it: locals are destroyed in reverse order, so the interface then closes before
// its file disappears.
class Folder {
 public:
  Folder() {
    char name[] = "/tmp/pylapiXXXXXX";
    path_ = ::mkdtemp(name);
  }
  // Removes everything below the folder, including files that the library may have put next to the
  // test's own.
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// One back end with the skeleton in place and a gateway domain.
class BackEnd {
 public:
  virtual ~BackEnd() = default;
  virtual Dir open() = 0;
};

// Each object works below a root of its own made from the process id and a counter, for example
// "dc=api42x1" and then "dc=api42x2". Tests that share the server therefore do not see each
// other's entries.
class SlapdBackEnd : public BackEnd {
 public:
  SlapdBackEnd() {
    const slapd_test::SlapdSettings& server = slapd_test::SlapdServer::shared();
    root_ = "dc=api" + std::to_string(::getpid()) + "x" + std::to_string(++count_) + "," +
            server.baseDn;
    // A non-fatal check is needed here, because the fatal ones return from the function and cannot
    // be used in a constructor.
    EXPECT_EQ(slapd_test::ldapModify(server, skeleton(root_), true), 0);
  }
  Dir open() override {
    const slapd_test::SlapdSettings& server = slapd_test::SlapdServer::shared();
    std::string settings = server.url + "/cn=ctx," + root_;
    Dir dir(pylDirInterface::makeInterface(nullptr, nullptr, settings.c_str()));
    // A failed makeInterface passes through as an empty pointer for the caller to assert on.
    // Binding as the root DN gives the tests the right to write.
    if (dir) dir->bindAs(nullptr, server.rootDn.c_str(), server.rootPassword.c_str());
    return dir;
  }

 private:
  static inline int count_ = 0;
  std::string root_;
};

class FileBackEnd : public BackEnd {
 public:
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before open can read it.
  FileBackEnd() { std::ofstream(folder_.file("conf.ldif")) << skeleton("dc=file,dc=test"); }
  Dir open() override {
    std::string settings = "file://" + folder_.file("conf.ldif") + "/cn=ctx,dc=file,dc=test";
    return Dir(pylDirInterface::makeInterface(nullptr, nullptr, settings.c_str()));
  }

 private:
  Folder folder_;
};

// Takes test data through the internal entry into the public class, through the directory, and
// back into a fresh internal entry that the case checks. A value lost in either conversion or in
// the back end fails that check.
void roundTripEveryClass(BackEnd& backEnd) {
  Dir dir = backEnd.open();
  ASSERT_TRUE(dir);
  // Has to come before the loop, as the gateway types are added below this domain.
  ASSERT_TRUE(dir->addGateway(nullptr, kGateway));
  for (const TypedEntryCase& c : pylldci_test::typedEntryCases()) {
    // Adds the class name to every failure inside the loop, which otherwise would not tell which
    // type was being handled.
    SCOPED_TRACE(c.objectClass);
    std::unique_ptr<pylTypedEntryImpl> filled = pylMakeTypedEntry(c.type);
    ASSERT_TRUE(filled);
    ASSERT_TRUE(filled->setName("api-entry"));
    c.fill(*filled);
    PublicEntry written = makePublic(c.type);
    ASSERT_TRUE(written);
    ASSERT_TRUE(transfer(*filled, *written));
    ASSERT_TRUE(dir->add(nullptr, *written, gatewayOf(c.type)));
    PublicEntry read = makePublic(c.type);
    ASSERT_TRUE(dir->get(nullptr, "api-entry", c.type, read.get(), gatewayOf(c.type)));
    EXPECT_STREQ(read->getName(), "api-entry");
    std::unique_ptr<pylTypedEntryImpl> checked = pylMakeTypedEntry(c.type);
    ASSERT_TRUE(transfer(*read, *checked));
    c.check(*checked);
    // The entry just read is written back unchanged, which shows that what get delivers is
    // accepted by modify.
    EXPECT_TRUE(dir->modify(nullptr, *read, gatewayOf(c.type)));
    // The entry is removed and then looked up again, so a remove that reports success without
    // effect is noticed.
    EXPECT_TRUE(dir->remove(nullptr, "api-entry", c.type, gatewayOf(c.type)));
    EXPECT_FALSE(dir->exists(nullptr, "api-entry", c.type, gatewayOf(c.type)));
  }
}

// A free-form entry added, read back, searched, changed and removed.
void roundTripFreeForm(BackEnd& backEnd) {
  Dir dir = backEnd.open();
  ASSERT_TRUE(dir);
  // Without a name the result is the DN of the container itself; the entry's own component is put
  // in front of it, and the searches below use it as their base.
  std::string base = dir->constructDn(nullptr, nullptr, pylETLocation);
  std::string dn = "cn=free," + base;
  pylFreeForm entry(dn.c_str(), "Location", true);
  // Value lists end with a null pointer, here and in the changed list below.
  const char* nicknames[] = {"first", nullptr};
  ASSERT_TRUE(entry.addAttr("nickname", nicknames));
  ASSERT_EQ(dir->add(nullptr, entry), 1);
  EXPECT_EQ(dir->exists(nullptr, entry), 1);
  pylFreeForm read(dn.c_str(), "Location", true);
  ASSERT_EQ(dir->get(nullptr, read), 1);
  EXPECT_STREQ(read.getAttrValue("nickname")[0], "first");
  // The return value is the number of entries found. The interface keeps the result, and getValue
  // then reads from it by entry index, so the two calls belong together in this order.
  ASSERT_EQ(dir->getEntries(nullptr, base.c_str(), pylSearchOneLevel, "(cn=free)"), 1);
  const char** values = nullptr;
  ASSERT_EQ(dir->getValue(nullptr, 0, "nickname", values), 1);
  EXPECT_STREQ(values[0], "first");
  const char* changed[] = {"second", nullptr};
  ASSERT_TRUE(entry.setAttrValue("nickname", changed));
  EXPECT_EQ(dir->modify(nullptr, entry), 1);
  // The same object is filled again: finding "second" at index 0 shows that both the stored value
  // and the one held in the object were replaced and not added to.
  ASSERT_EQ(dir->get(nullptr, read), 1);
  EXPECT_STREQ(read.getAttrValue("nickname")[0], "second");
  const char** dns = nullptr;
  // The count is 1 because the back end is new and this is the only entry of its class in it.
  EXPECT_EQ(dir->getDNList(nullptr, "(objectclass=Location)", base.c_str(), dns), 1);
  EXPECT_EQ(dir->remove(nullptr, entry), 1);
  EXPECT_EQ(dir->exists(nullptr, entry), 0);
}

TEST(PublicApiThroughSlapd, FreeFormEntriesRoundTrip) {
  SlapdBackEnd backEnd;
  roundTripFreeForm(backEnd);
}

// Runs the same steps as the slapd test, so both back ends have to give the same return values.
TEST(PublicApiThroughFile, FreeFormEntriesRoundTrip) {
  FileBackEnd backEnd;
  roundTripFreeForm(backEnd);
}

TEST(PublicApiThroughSlapd, EveryEntryClassRoundTrips) {
  SlapdBackEnd backEnd;
  roundTripEveryClass(backEnd);
}

TEST(PublicApiThroughFile, EveryEntryClassRoundTrips) {
  FileBackEnd backEnd;
  roundTripEveryClass(backEnd);
}

// The skeleton has no container for this type, and none is needed for the add to succeed. The root
// belongs to this test alone, so the list holds exactly the one name.
TEST(PublicApiThroughSlapd, DirectoryServerEntriesLieBelowTheCommonRoot) {
  SlapdBackEnd backEnd;
  Dir dir = backEnd.open();
  ASSERT_TRUE(dir);
  pylLdapServer server;
  server.setName("ds1");
  ASSERT_TRUE(dir->add(nullptr, server));
  char** names = nullptr;
  ASSERT_EQ(dir->list(nullptr, pylETLdapServer, names), 1);
  EXPECT_STREQ(names[0], "ds1");
}

// Neither text is a usable setting: the first has one slash where a URL needs two, and the second
// is empty. Both are turned down by a null result.
TEST(PublicApiThroughSlapd, BadSettingsGiveNull) {
  EXPECT_EQ(pylDirInterface::makeInterface(nullptr, nullptr, "ldap:/x"), nullptr);
  EXPECT_EQ(pylDirInterface::makeInterface(nullptr, nullptr, ""), nullptr);
}

// A server reached with StartTLS: the interface binds and reads under TLS
// when the server's certificate is trusted, and is not made otherwise.
TEST(PublicApiStartTls, InterfaceOnlyOverTrustedTls) {
  // These servers are private to the test, because one needs the TLS transport and the bind counts
  // below must not be moved by other tests.
  slapd_test::SlapdServer tls({}, slapd_test::Transport::startTls);
  slapd_test::SlapdServer plain;
  const slapd_test::SlapdSettings& s = tls.settings();
  const std::string otherCa = slapd_test::makeThrowAwayCa(s.dir + "/other");
  {
    // The first member demands TLS and the second names the CA file to check the server's
    // certificate against; null there means the system's CAs.
    const pylDirTls trusted{true, s.caFile.c_str()};
    Dir dir(pylDirInterface::makeInterface(nullptr, nullptr, s.url.c_str(), trusted));
    ASSERT_TRUE(dir);
    ASSERT_TRUE(dir->bindAs(nullptr, s.rootDn.c_str(), s.rootPassword.c_str()));
    // A base search for the suffix finds exactly one entry, which shows that reading works on the
    // encrypted session as well as binding.
    EXPECT_EQ(dir->getEntries(nullptr, s.baseDn.c_str(), pylSearchBase, "objectclass=*"), 1);
  }
  struct Case {
    const char* what;
    const slapd_test::SlapdSettings& server;
    const char* caFile;
  } cases[] = {{"a server without TLS", plain.settings(), s.caFile.c_str()},
               {"a CA that did not sign the certificate", s, otherCa.c_str()},
               {"the system's CAs", s, nullptr}};
  for (const Case& c : cases) {
    // The count is taken before and after the attempt. An unchanged value shows that the interface
    // gave up before any bind completed, and not after one.
    const std::optional<long long> binds = slapd_test::operationsCompleted(c.server, "Bind");
    const pylDirTls tlsOnly{true, c.caFile};
    EXPECT_EQ(pylDirInterface::makeInterface(nullptr, nullptr, c.server.url.c_str(), tlsOnly),
              nullptr)
        << c.what;
    EXPECT_EQ(slapd_test::operationsCompleted(c.server, "Bind"), binds) << c.what;
  }
}

// The entries that adding the gateway "north" must create: the domain and a container for each of
// the three gateway types. Each text ends in a comma because the test appends its root DN.
const char* const kBackupDns[] = {
    "dn: dc=north,dc=qor,", "dn: dc=GatewayConfiguration,dc=north,dc=qor,",
    "dn: dc=ToMessagePartner,dc=north,dc=qor,", "dn: dc=FromMessagePartner,dc=north,dc=qor,"};

TEST(PublicApiBackup, UnreachableServerWithABackupGivesTheFile) {
  Folder folder;
  std::string root = "dc=backup,dc=test";
  std::ofstream(folder.file("backup.ldif")) << skeleton(root);
  // The two locations are separated by a space, first the server and then the backup file. The
  // port is one on which nothing listens, so the server cannot be reached from the start.
  std::string settings = "ldap://127.0.0.1:" + std::to_string(slapd_test::closedLoopbackPort()) +
                         "/cn=ctx," + root + " file://" + folder.file("backup.ldif");
  Dir dir(pylDirInterface::makeInterface(nullptr, nullptr, settings.c_str()));
  ASSERT_TRUE(dir);
  // The connection type is 1 when the interface works on the file and 0 when it works on the
  // server.
  EXPECT_EQ(dir->getConnectionType(), 1);
  EXPECT_STREQ(dir->constructDn(nullptr, "c1", pylETClient),
               ("cn=c1,dc=Client,dc=Vela," + root).c_str());
}

// An interface on the server's root with a backup file in the folder that
// holds the root's skeleton.
Dir openWithBackup(const slapd_test::SlapdServer& server, const std::string& root,
                   const Folder& folder) {
  // The stream is closed at the end of this statement, so the backup is complete on disk before
  // the interface is made. It holds only the skeleton, which makes later additions easy to tell
  // apart.
  std::ofstream(folder.file("backup.ldif")) << skeleton(root);
  std::string settings = server.url() + "/cn=ctx," + root + " file://" + folder.file("backup.ldif");
  return Dir(pylDirInterface::makeInterface(nullptr, nullptr, settings.c_str()));
}

TEST(PublicApiBackup, ServerStoppedInASessionMovesTheInterfaceToTheBackup) {
  // The test stops this server, so it must not use the shared one that other tests depend on.
  slapd_test::SlapdServer server;
  std::string root = "dc=lost," + server.settings().baseDn;
  ASSERT_EQ(slapd_test::ldapModify(server.settings(), skeleton(root), true), 0);
  Folder folder;
  Dir dir = openWithBackup(server, root, folder);
  ASSERT_TRUE(dir);
  ASSERT_EQ(dir->getConnectionType(), 0);
  ASSERT_TRUE(dir->bindAs(nullptr, server.settings().rootDn.c_str(),
                          server.settings().rootPassword.c_str()));
  // Written while the server is up, this gateway serves as a marker for changes that reach the
  // server only.
  ASSERT_TRUE(dir->addGateway(nullptr, "south"));
  server.stop();
  // The server is gone, yet the call succeeds: the interface notices the loss, moves to the file
  // and completes the same operation there, with no second call by the user.
  ASSERT_TRUE(dir->addGateway(nullptr, "north"));
  EXPECT_EQ(dir->getConnectionType(), 1);
  std::string text = readText(folder.file("backup.ldif"));
  for (const char* dn : kBackupDns) EXPECT_NE(text.find(dn + root), std::string::npos) << dn;
  // Changes made on the server earlier in the session are not carried over, so after the move the
  // backup may lack entries that the server had.
  EXPECT_EQ(text.find("dc=south"), std::string::npos);
}

// Only a lost server moves the interface to its backup: a search the server
// answers with an error (a base it does not hold, its size limit) fails as
// it is, and the interface stays on the server.
TEST(PublicApiBackup, ASearchTheServerRefusesKeepsTheServer) {
  slapd_test::SlapdServer server;
  std::string root = "dc=kept," + server.settings().baseDn;
  ASSERT_EQ(slapd_test::ldapModify(server.settings(), skeleton(root), true), 0);
  std::string many;
  // 600 entries are more than the 500 that the server returns to an anonymous search, so the
  // one-level search below runs into the limit.
  for (int i = 0; i < 600; ++i)
    many += "dn: cn=l" + std::to_string(i) + ",dc=Location,dc=Vela," + root +
            "\nobjectclass: Location\ncn: l" + std::to_string(i) + "\n\n";
  ASSERT_EQ(slapd_test::ldapModify(server.settings(), many, true), 0);
  Folder folder;
  Dir dir = openWithBackup(server, root, folder);
  ASSERT_TRUE(dir);
  ASSERT_EQ(dir->getConnectionType(), 0);
  // Anonymous: the server's size limit (500) holds.
  EXPECT_LT(
      dir->getEntries(nullptr, ("dc=nothere," + root).c_str(), pylSearchBase, "objectclass=*"), 0);
  // The type is checked after each refused search, since a wrong move to the backup after the
  // first would otherwise be hidden by the second.
  EXPECT_EQ(dir->getConnectionType(), 0);
  EXPECT_LT(dir->getEntries(nullptr, ("dc=Location,dc=Vela," + root).c_str(), pylSearchOneLevel,
                            "objectclass=*"),
            0);
  EXPECT_EQ(dir->getConnectionType(), 0);
}

TEST(PublicApiBackup, RestartedServerServesTheNextOperation) {
  slapd_test::SlapdServer server;
  std::string root = "dc=again," + server.settings().baseDn;
  ASSERT_EQ(slapd_test::ldapModify(server.settings(), skeleton(root), true), 0);
  // No backup is named, so the interface has nowhere to move to and can only wait for its server.
  std::string settings = server.url() + "/cn=ctx," + root;
  Dir dir(pylDirInterface::makeInterface(nullptr, nullptr, settings.c_str()));
  ASSERT_TRUE(dir);
  pylLocation location;
  location.setName("here");
  ASSERT_TRUE(dir->bindAs(nullptr, server.settings().rootDn.c_str(),
                          server.settings().rootPassword.c_str()));
  ASSERT_TRUE(dir->add(nullptr, location));
  server.stop();
  // With the server down the entry counts as not found. A false result alone therefore does not
  // prove that the entry is absent.
  EXPECT_FALSE(dir->exists(nullptr, "here", pylETLocation));
  server.start();
  // The same interface reconnects by itself, without another bindAs, and finds the entry that the
  // server kept across the restart.
  EXPECT_TRUE(dir->exists(nullptr, "here", pylETLocation));
  EXPECT_EQ(dir->getConnectionType(), 0);
}

}  // namespace
