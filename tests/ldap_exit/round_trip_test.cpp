// The messaging core with its default directory exit, pylldap, reading the
// test configuration from an LDIF file or from slapd: a client and a server
// set up, a request and its response over the loopback transport, an
// unknown service, and the directory calls of the function API.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_backend.h"
#include "directory_access.h"
#include "pyl/pyl.h"
#include "pyl_test/function_calls.h"
#include "vela_test/loopback_port.h"
#include "vela_test/open_descriptors.h"

namespace {

using ldap_exit_test::BackEndKind;
using ldap_exit_test::ConfigBackEnd;

using pyl_test::appDefOf;
using pyl_test::commit;
using pyl_test::errorText;
using pyl_test::getOptionsOf;
using pyl_test::getPolling;
using pyl_test::lastError;
using pyl_test::lastErrorText;
using pyl_test::serviceOf;

PYLMSG messageOf(const char* data) { return pyl_test::messageOf("LXFMT", data); }

bool sameData(const PYLMSG& message, const char* expected) {
  return message.MsgLen == static_cast<int32_t>(std::strlen(expected)) &&
         std::memcmp(message.MsgBuffer.pBuffer, expected, std::strlen(expected)) == 0;
}

class CoreThroughLdapExit : public testing::TestWithParam<BackEndKind> {
 protected:
  void SetUp() override {
    unsetenv("PYLDIREXITS");  // the core's default directory exit
    config_ = ConfigBackEnd::make(GetParam());
    setenv("PYLDIR", config_->settings().c_str(), 1);
    if (!config_->user().empty()) {
      ASSERT_EQ(ldap_exit_test::setDirectoryAccess(config_->user(), config_->password()), 1)
          << lastErrorText();
    }
  }
  void TearDown() override {
    for (HPYL* handle : {&client_, &server_}) {
      if (*handle) {
        EXPECT_EQ(pylTerminate(handle), 1) << lastErrorText();
      }
    }
    unsetenv("PYLDIR");
  }

  void openBoth() {
    PYLAPPDEF server = appDefOf("LXSERVER");
    ASSERT_EQ(pylServerInitialize(&server, &server_), 1) << lastErrorText();
    PYLAPPDEF client = appDefOf("LXCLIENT");
    ASSERT_EQ(pylClientInitialize(&client, &client_), 1) << lastErrorText();
  }

  std::unique_ptr<ConfigBackEnd> config_;
  HPYL client_ = 0;
  HPYL server_ = 0;
};

TEST_P(CoreThroughLdapExit, RequestAndResponseTravel) {
  ASSERT_NO_FATAL_FAILURE(openBoth());
  PYLSERVICE service = serviceOf("LXECHO");
  PYLMSG request = messageOf("how many widgets?");
  HTHEME theme = 0;
  ASSERT_EQ(pylPutRequest(client_, &service, &request, nullptr, nullptr, &theme), 1)
      << lastErrorText();
  ASSERT_TRUE(commit(client_)) << lastErrorText();

  PYLMSG received = messageOf(nullptr);
  PYLGETOPT options = getOptionsOf(PYLGOPT_AUTOALLOC);
  HTHEME serverTheme = 0;
  ASSERT_TRUE(getPolling(pylGetRequest, server_, received, options, serverTheme))
      << lastErrorText();
  EXPECT_TRUE(sameData(received, "how many widgets?"));
  PYLMSG response = messageOf("seven widgets");
  ASSERT_EQ(pylPutResponse(server_, &response, nullptr, nullptr, &serverTheme), 1)
      << lastErrorText();
  ASSERT_TRUE(commit(server_)) << lastErrorText();
  EXPECT_EQ(pylFreeBuffer(server_, &received.MsgBuffer), 1);
  EXPECT_EQ(pylFreeBuffer(server_, &received.TagBuffer), 1);
  // The server on the client's thread has a theme of its own.
  EXPECT_NE(serverTheme, theme);

  PYLMSG answer = messageOf(nullptr);
  PYLGETOPT answerOptions =
      getOptionsOf(PYLGOPT_USETHEME | PYLGOPT_RETAINTHEME | PYLGOPT_AUTOALLOC);
  ASSERT_TRUE(getPolling(pylGetResponse, client_, answer, answerOptions, theme)) << lastErrorText();
  EXPECT_TRUE(sameData(answer, "seven widgets"));
  EXPECT_EQ(answer.MsgType, static_cast<uint32_t>(PYLMSGTYPE_RESPONSE));
  ASSERT_TRUE(commit(client_)) << lastErrorText();
  EXPECT_EQ(pylFreeBuffer(client_, &answer.MsgBuffer), 1);
  EXPECT_EQ(pylFreeBuffer(client_, &answer.TagBuffer), 1);
  PYLHANDLE closing = theme;
  EXPECT_EQ(pylCloseHandle(client_, &closing), 1);
}

TEST_P(CoreThroughLdapExit, UnknownServiceIsNamed) {
  PYLAPPDEF client = appDefOf("LXCLIENT");
  ASSERT_EQ(pylClientInitialize(&client, &client_), 1) << lastErrorText();
  PYLSERVICE service = serviceOf("LXNOSUCH");
  PYLMSG request = messageOf("lost");
  HTHEME theme = 0;
  ASSERT_EQ(pylPutRequest(client_, &service, &request, nullptr, nullptr, &theme), 0);
  EXPECT_EQ(lastError().Main.ReturnCode, static_cast<uint32_t>(PYLRC_UNKNOWN_SERVICE));
  EXPECT_NE(lastErrorText().find("LXNOSUCH"), std::string::npos) << lastErrorText();
}

// The core calls a service the exit cannot route unknown; beneath that the
// Names that only look like a known service, or that fill the name's whole
// field, are no service: the directory is asked for that name alone.
TEST_P(CoreThroughLdapExit, NamesLikeAServiceOrAtTheirLimitAreUnknown) {
  PYLAPPDEF client = appDefOf("LXCLIENT");
  ASSERT_EQ(pylClientInitialize(&client, &client_), 1) << lastErrorText();
  const std::string longest(sizeof(PYLSERVICE{}.ServiceName), 'Q');
  for (const std::string& name :
       {std::string("LXECH*"), std::string("*"), std::string("LXECHO)(cn=*"),
        std::string("LXECHO,dc=BusinessService"), std::string("LX\\ECHO"), longest}) {
    PYLSERVICE service = serviceOf("");
    std::memcpy(service.ServiceName, name.data(),
                std::min(name.size(), sizeof service.ServiceName));
    PYLMSG request = messageOf("lost");
    HTHEME theme = 0;
    EXPECT_EQ(pylPutRequest(client_, &service, &request, nullptr, nullptr, &theme), 0) << name;
    PYLERROR error = lastError();
    EXPECT_EQ(error.Main.ReturnCode, static_cast<uint32_t>(PYLRC_UNKNOWN_SERVICE))
        << name << ": " << errorText(error.Main);
  }
}

// exit's own result names the entry to mend.
TEST_P(CoreThroughLdapExit, DirectoryMistakeShowsBeneathUnknownService) {
  PYLAPPDEF client = appDefOf("LXCLIENT");
  ASSERT_EQ(pylClientInitialize(&client, &client_), 1) << lastErrorText();
  PYLSERVICE service = serviceOf("LXLOSTCOMP");
  PYLMSG request = messageOf("lost");
  HTHEME theme = 0;
  ASSERT_EQ(pylPutRequest(client_, &service, &request, nullptr, nullptr, &theme), 0);
  PYLERROR error = lastError();
  EXPECT_EQ(error.Main.ReturnCode, static_cast<uint32_t>(PYLRC_UNKNOWN_SERVICE));
  EXPECT_NE(errorText(error.Main).find("LXLOSTCOMP"), std::string::npos);
  EXPECT_EQ(error.Sub.ReturnCode, static_cast<uint32_t>(PYLRC_INVALID_COMPONENT));
  EXPECT_NE(errorText(error.Sub).find("Business component [LXNOSUCHCOMP] of service "
                                      "[LXLOSTCOMP] not found"),
            std::string::npos)
      << errorText(error.Sub);
}

TEST_P(CoreThroughLdapExit, UnknownElementFailsSetUp) {
  PYLAPPDEF client = appDefOf("LXNOCLIENT");
  EXPECT_EQ(pylClientInitialize(&client, &client_), 0);
  EXPECT_EQ(client_, 0u);
}

// A context entry the directory does not hold fails the set-up naming it,
// not as an unknown element.
TEST_P(CoreThroughLdapExit, AMissingContextEntryIsNamed) {
  std::string settings = config_->settings();
  const size_t context = settings.find("cn=ctx,");
  ASSERT_NE(context, std::string::npos) << settings;
  settings.replace(context, 7, "cn=lxnosuch,");
  setenv("PYLDIR", settings.c_str(), 1);
  PYLAPPDEF client = appDefOf("LXCLIENT");
  EXPECT_EQ(pylClientInitialize(&client, &client_), 0);
  PYLERROR error = lastError();
  EXPECT_NE(errorText(error.Main).find("Unable to locate context schema cn=lxnosuch,"),
            std::string::npos)
      << errorText(error.Main);
  EXPECT_EQ(error.Sub.ReturnCode, static_cast<uint32_t>(PYLRC_CONFIG_ERROR)) << lastErrorText();
  // From the server: its own answer, no such object.
  if (GetParam() == BackEndKind::Slapd) {
    EXPECT_NE(errorText(error.Main).find("Reason(LDAP_NO_SUCH_OBJECT)"), std::string::npos)
        << errorText(error.Main);
  }
}

// A password the server refuses fails the set-up with the server's answer.
TEST(LdapExitBind, AWrongPasswordIsNamed) {
  unsetenv("PYLDIREXITS");
  std::unique_ptr<ConfigBackEnd> config = ConfigBackEnd::make(BackEndKind::Slapd);
  setenv("PYLDIR", config->settings().c_str(), 1);
  const std::string wrong = config->password() + "-not";
  ASSERT_EQ(ldap_exit_test::setDirectoryAccess(config->user(), wrong), 1) << lastErrorText();
  PYLAPPDEF definition = appDefOf("LXCLIENT");
  HPYL client = 0;
  EXPECT_EQ(pylClientInitialize(&definition, &client), 0);
  PYLERROR error = lastError();
  EXPECT_NE(errorText(error.Main).find("Invalid credentials"), std::string::npos)
      << lastErrorText();
  EXPECT_EQ(lastErrorText().find(wrong), std::string::npos) << lastErrorText();
  if (client) pylTerminate(&client);
  unsetenv("PYLDIR");
}

PYLDIRSEARCHREQ_1 searchOf(const char* start, const char* filter) {
  PYLDIRSEARCHREQ_1 request;
  std::memset(&request, 0, sizeof request);
  request.Signature = PYLDIRSEARCHREQ_SIGNATURE;
  request.Version = 1;
  request.Options = PYLDOPT_USE_VELA_BASE;
  request.StartingPoint = start;
  request.SearchType = PYLDSEARCH_ONE_LEVEL;
  request.SearchName = filter;
  return request;
}

PYLDIRUPDATEOPT updateOptionsOf(uint32_t rule) {
  PYLDIRUPDATEOPT options;
  std::memset(&options, 0, sizeof options);
  options.Signature = PYLDIRUPDATEOPT_SIGNATURE;
  options.Version = 1;
  options.Options = rule;
  return options;
}

// The number of entries the search finds, -1 when it fails.
int found(HPYL handle, const char* start, const char* filter) {
  PYLDIRSEARCHREQ_1 request = searchOf(start, filter);
  PYLDIRSEARCHRES_1 result;
  std::memset(&result, 0, sizeof result);
  result.Signature = PYLDIRSEARCHRES_SIGNATURE;
  result.Version = 1;
  // The search tells the directory's modification count as it stood.
  uint32_t before = 0, after = 0;
  EXPECT_EQ(pylDirGetModCount(handle, &before), 1);
  if (pylDirLookUp(handle, &request, &result) != 1) return -1;
  EXPECT_EQ(pylDirGetModCount(handle, &after), 1);
  EXPECT_GE(result.ModCount, before);
  EXPECT_LE(result.ModCount, after);
  EXPECT_GT(after, 0u);
  return static_cast<int>(result.Matches);
}

TEST_P(CoreThroughLdapExit, DirectoryCallsSearchReadUpdateAndDelete) {
  PYLAPPDEF client = appDefOf("LXCLIENT");
  ASSERT_EQ(pylClientInitialize(&client, &client_), 1) << lastErrorText();
  ASSERT_EQ(found(client_, "dc=Client", "cn=LXCLIENT"), 1) << lastErrorText();

  // An empty descriptor gets the item in a library block of the size it needs.
  PYLBUFFER item{0, 0, nullptr};
  PYLDIRITEMREQ_1 read{PYLDIRITEMREQ_SIGNATURE, 1, 0};
  ASSERT_EQ(pylDirGetItem(client_, &read, &item), 1) << lastErrorText();
  EXPECT_EQ(item.Status, PYLBUFFER_LIBRARY);
  ASSERT_NE(item.pBuffer, nullptr);
  uint32_t used = 0;
  std::memcpy(&used, static_cast<char*>(item.pBuffer) + 20, sizeof used);
  EXPECT_EQ(item.BufLen, used);
  char* text = nullptr;
  // Every attribute of the entry, the first and the last among them.
  const std::pair<const char*, const char*> attributes[] = {
      {"cn", "LXCLIENT"},        {"subnet", "NETL@MQSeries"},      {"networknamehi", "QML"},
      {"networknamelo", "LXCQ"}, {"inlineservice", "pylloopback"}, {"errorprofile", "LXERR"}};
  for (const auto& [name, value] : attributes) {
    ASSERT_EQ(pylDirGetValueEx(&item, name, 0, &text), 1) << name;
    EXPECT_STREQ(text, value);
  }
  ASSERT_EQ(pylDirGetDnEx(&item, &text), 1);
  EXPECT_NE(std::string(text).find("LXCLIENT"), std::string::npos) << text;
  // The block of an earlier get is given back and a fresh one handed out.
  ASSERT_EQ(pylDirGetItem(client_, &read, &item), 1) << lastErrorText();
  EXPECT_EQ(item.Status, PYLBUFFER_LIBRARY);
  EXPECT_EQ(item.BufLen, used);
  read.EntryNumber = 1;
  EXPECT_EQ(pylDirGetItem(client_, &read, &item), 0);  // one entry only
  EXPECT_EQ(lastError().Main.ReturnCode, static_cast<uint32_t>(PYLRC_GET_ATTRIBUTE_FAILURE));
  EXPECT_EQ(pylFreeBuffer(client_, &item), 1);
  EXPECT_EQ(item.pBuffer, nullptr);

  // A buffer of the caller's that is too small is left alone: the item comes
  // in a library block instead; one with room is filled in place.
  read.EntryNumber = 0;
  std::vector<char> small(16, 'x');
  PYLBUFFER cramped{0, static_cast<uint32_t>(small.size()), small.data()};
  ASSERT_EQ(pylDirGetItem(client_, &read, &cramped), 1) << lastErrorText();
  EXPECT_EQ(cramped.Status, PYLBUFFER_LIBRARY);
  EXPECT_EQ(cramped.BufLen, used);
  EXPECT_EQ(small, std::vector<char>(16, 'x'));
  EXPECT_EQ(pylFreeBuffer(client_, &cramped), 1);
  std::vector<char> room(used);
  PYLBUFFER roomy{0, used, room.data()};
  ASSERT_EQ(pylDirGetItem(client_, &read, &roomy), 1) << lastErrorText();
  EXPECT_EQ(roomy.pBuffer, room.data());
  ASSERT_EQ(pylDirGetValueEx(&roomy, "networknamelo", 0, &text), 1);
  EXPECT_STREQ(text, "LXCQ");

  uint32_t before = 0;
  ASSERT_EQ(pylDirGetModCount(client_, &before), 1) << lastErrorText();

  const std::string dn = "cn=LXHERE,dc=Location,dc=Vela," + config_->root();
  std::vector<char> newRoom(1024);
  PYLBUFFER entry{0, static_cast<uint32_t>(newRoom.size()), newRoom.data()};
  ASSERT_EQ(pylDirSetDnEx(&entry, dn.c_str()), 1);
  ASSERT_EQ(pylDirSetItemEx(&entry, "objectclass", "Location"), 1);
  ASSERT_EQ(pylDirSetItemEx(&entry, "cn", "LXHERE"), 1);
  ASSERT_EQ(pylDirSetItemEx(&entry, "nickname", "here"), 1);
  PYLDIRUPDATEOPT mustBeNew = updateOptionsOf(2);
  ASSERT_EQ(pylDirUpdateItem(client_, &mustBeNew, &entry), 1) << lastErrorText();
  EXPECT_EQ(found(client_, "dc=Location", "objectclass=Location"), 1);
  EXPECT_EQ(pylDirUpdateItem(client_, &mustBeNew, &entry), 0);  // it is there now
  EXPECT_EQ(lastError().Main.ReturnCode, static_cast<uint32_t>(PYLRC_UNKNOWN_OBJECT));

  PYLDIRUPDATEOPT any = updateOptionsOf(0);
  ASSERT_EQ(pylDirDeleteItem(client_, &any, &entry), 1) << lastErrorText();
  EXPECT_EQ(found(client_, "dc=Location", "objectclass=Location"), 0);
  EXPECT_EQ(pylDirDeleteItem(client_, &any, &entry), 0);  // gone

  uint32_t after = 0;
  ASSERT_EQ(pylDirGetModCount(client_, &after), 1) << lastErrorText();
  // A server counts its changes; the file back end's count stands still.
  if (GetParam() == BackEndKind::Slapd) {
    EXPECT_NE(after, before);
  } else {
    EXPECT_EQ(after, before);
  }
}

TEST_P(CoreThroughLdapExit, MalformedItemsAreRefused) {
  PYLAPPDEF client = appDefOf("LXCLIENT");
  ASSERT_EQ(pylClientInitialize(&client, &client_), 1) << lastErrorText();
  std::vector<char> room(64, 0);
  PYLBUFFER item{0, static_cast<uint32_t>(room.size()), room.data()};
  PYLDIRUPDATEOPT any = updateOptionsOf(0);
  EXPECT_EQ(pylDirUpdateItem(client_, &any, &item), 0);  // no DN
  ASSERT_EQ(pylDirSetDnEx(&item, "cn=x"), 1);
  room[20] = 0x7f;  // a used length past the buffer
  EXPECT_EQ(pylDirUpdateItem(client_, &any, &item), 0);
  EXPECT_EQ(pylDirDeleteItem(client_, &any, &item), 0);
}

// The file back end reads its file when the process's first directory
// connection opens, and its modification count does not move when the file
// changes on disk: a set-up sees the change once every earlier connection
// has ended.
TEST(LdapExitFile, ChangedFileIsSeenOnceEveryConnectionEnded) {
  // The test holds the exit libraries loaded: the leak checker cannot read
  // the thread data of a library unloaded and loaded again.
  for (const char* library :
       {VELA_BINARY_DIR "/lib/libpylldap.so", VELA_PLUGIN_DIR "/libpylloopback.so"})
    ASSERT_NE(dlopen(library, RTLD_NOW), nullptr) << dlerror();
  unsetenv("PYLDIREXITS");
  std::unique_ptr<ConfigBackEnd> config = ConfigBackEnd::make(BackEndKind::File);
  setenv("PYLDIR", config->settings().c_str(), 1);
  PYLAPPDEF serverDefinition = appDefOf("LXSERVER");
  HPYL server = 0;
  ASSERT_EQ(pylServerInitialize(&serverDefinition, &server), 1) << lastErrorText();
  uint32_t before = 0;
  ASSERT_EQ(pylDirGetModCount(server, &before), 1);

  std::ofstream(config->file(), std::ios::app)
      << "\ndn: cn=LXLATER,dc=BusinessService,dc=Vela," << config->root()
      << "\nobjectclass: BusinessService\ncn: LXLATER\nrouteentry: 10;LXCOMP\n";
  PYLAPPDEF definition = appDefOf("LXCLIENT");
  HPYL client = 0;
  ASSERT_EQ(pylClientInitialize(&definition, &client), 1) << lastErrorText();
  PYLSERVICE later = serviceOf("LXLATER");
  PYLMSG request = messageOf("later");
  HTHEME theme = 0;
  EXPECT_EQ(pylPutRequest(client, &later, &request, nullptr, nullptr, &theme), 0);
  EXPECT_EQ(lastError().Main.ReturnCode, static_cast<uint32_t>(PYLRC_UNKNOWN_SERVICE));
  uint32_t after = 0;
  ASSERT_EQ(pylDirGetModCount(client, &after), 1);
  EXPECT_EQ(after, before);
  ASSERT_EQ(pylTerminate(&client), 1);
  ASSERT_EQ(pylTerminate(&server), 1);

  ASSERT_EQ(pylClientInitialize(&definition, &client), 1) << lastErrorText();
  EXPECT_EQ(pylPutRequest(client, &later, &request, nullptr, nullptr, &theme), 1)
      << lastErrorText();
  EXPECT_TRUE(commit(client)) << lastErrorText();
  EXPECT_EQ(pylTerminate(&client), 1);
  unsetenv("PYLDIR");
}

// The initialisation profile names the element an application without a
// name of its own sets up as (the file back end alone: the server's schema
// has no such entries).
TEST(LdapExitFile, InitialisationProfileNamesTheElement) {
  unsetenv("PYLDIREXITS");
  std::unique_ptr<ConfigBackEnd> config = ConfigBackEnd::make(BackEndKind::File);
  std::ofstream(config->file(), std::ios::app)
      << "\ndn: dc=InitProfile,dc=Vela," << config->root()
      << "\nobjectclass: domain\ndc: InitProfile\n\ndn: cn=LXINIT,dc=InitProfile,dc=Vela,"
      << config->root() << "\nobjectclass: InitProfile\ncn: LXINIT\nelementname: LXCLIENT\n";
  setenv("PYLDIR", config->settings().c_str(), 1);
  PYLAPPDEF definition = appDefOf("");
  std::strcpy(definition.InitProfile, "LXINIT");
  HPYL client = 0;
  ASSERT_EQ(pylClientInitialize(&definition, &client), 1) << lastErrorText();
  PYLSERVICE service = serviceOf("LXECHO");
  PYLMSG request = messageOf("named by its profile");
  HTHEME theme = 0;
  EXPECT_EQ(pylPutRequest(client, &service, &request, nullptr, nullptr, &theme), 1)
      << lastErrorText();
  EXPECT_EQ(pylTerminate(&client), 1);

  std::strcpy(definition.InitProfile, "LXNOINIT");
  EXPECT_EQ(pylClientInitialize(&definition, &client), 0);
  unsetenv("PYLDIR");
}

INSTANTIATE_TEST_SUITE_P(BackEnds, CoreThroughLdapExit,
                         testing::Values(BackEndKind::File, BackEndKind::Slapd),
                         [](const auto& info) { return ldap_exit_test::kindName(info.param); });

}  // namespace

namespace {

// What becomes of the LDIF file before the next set-up reads it.
struct FileDamage {
  const char* name;
  void (*apply)(const std::string& path);
};

void PrintTo(const FileDamage& damage, std::ostream* os) { *os << damage.name; }

class DamagedLdifFile : public testing::TestWithParam<FileDamage> {};

// A set-up over a file it cannot read fails, and the error tells which
// file: the user has to know what to mend.
TEST_P(DamagedLdifFile, SetUpFailsNamingTheFile) {
  unsetenv("PYLDIREXITS");
  std::unique_ptr<ConfigBackEnd> config = ConfigBackEnd::make(BackEndKind::File);
  GetParam().apply(config->file());
  setenv("PYLDIR", config->settings().c_str(), 1);
  PYLAPPDEF definition = appDefOf("LXCLIENT");
  HPYL client = 0;
  EXPECT_EQ(pylClientInitialize(&definition, &client), 0);
  EXPECT_EQ(client, 0u);
  PYLERROR error = lastError();
  EXPECT_EQ(error.Sub.ReturnCode, static_cast<uint32_t>(PYLRC_DIRECTORY_UNAVAILABLE));
  EXPECT_NE(errorText(error.Sub).find(config->file()), std::string::npos) << errorText(error.Sub);
  if (client) pylTerminate(&client);
  unsetenv("PYLDIR");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DamagedLdifFile,
    testing::Values(FileDamage{"Empty",
                               [](const std::string& p) { std::ofstream(p, std::ios::trunc); }},
                    FileDamage{"Gone", [](const std::string& p) { std::remove(p.c_str()); }},
                    FileDamage{"AFolderInItsPlace",
                               [](const std::string& p) {
                                 std::remove(p.c_str());
                                 mkdir(p.c_str(), 0700);
                               }}),
    [](const testing::TestParamInfo<FileDamage>& info) { return std::string(info.param.name); });

// A set-up that opens no directory names what it read: the environment
// when it holds the setting, empty or not, else the settings file.
TEST(LdapExitSettings, ASetUpWithoutADirectoryNamesTheSettingItRead) {
  unsetenv("PYLDIREXITS");
  std::unique_ptr<ConfigBackEnd> config = ConfigBackEnd::make(BackEndKind::File);
  const std::string good = config->settings();
  const std::string missing = "file://" + config->file() + ".missing/cn=context,o=demo";
  const std::string settingsFile = config->file() + ".conf";
  struct Case {
    const char* name;
    std::optional<std::string> environment;
    std::optional<std::string> file;
    std::string said;
  } const cases[] = {
      {"neither", std::nullopt, std::nullopt, "no directory (PYLDIR is not set)"},
      {"empty in the environment", "", good, "no directory (PYLDIR is empty)"},
      {"empty in the file", std::nullopt, "", "no directory (PYLDIR is empty)"},
      {"the file's", std::nullopt, missing, "no directory at [" + missing + "]"},
      {"the environment's first", missing, good, "no directory at [" + missing + "]"},
  };
  setenv("ORVANE_QUVO_SETTINGS", settingsFile.c_str(), 1);
  for (const Case& c : cases) {
    std::ofstream(settingsFile, std::ios::trunc) << (c.file ? "PYLDIR=" + *c.file + "\n" : "");
    if (c.environment)
      setenv("PYLDIR", c.environment->c_str(), 1);
    else
      unsetenv("PYLDIR");
    PYLAPPDEF definition = appDefOf("LXCLIENT");
    HPYL client = 0;
    EXPECT_EQ(pylClientInitialize(&definition, &client), 0) << c.name;
    PYLERROR error = lastError();
    EXPECT_EQ(error.Sub.ReturnCode, static_cast<uint32_t>(PYLRC_DIRECTORY_UNAVAILABLE)) << c.name;
    const std::string text = errorText(error.Sub);
    EXPECT_NE(text.find("Data(" + c.said + ")"), std::string::npos) << c.name << ": " << text;
    if (client) pylTerminate(&client);
  }
  unsetenv("ORVANE_QUVO_SETTINGS");
  unsetenv("PYLDIR");
  std::remove(settingsFile.c_str());
}

// A server that cannot be reached is named as well, without the user part
// a URL may carry; set-ups that fail again and again keep no descriptor.
TEST(LdapExitServer, AnUnreachableServerIsNamedWithoutItsUserPart) {
  unsetenv("PYLDIREXITS");
  const std::string server = "127.0.0.1:" + std::to_string(vela_test::freeLoopbackPort());
  setenv("PYLDIR", ("ldap://someone:hidden-word@" + server + "/cn=ctx,dc=test").c_str(), 1);
  PYLAPPDEF definition = appDefOf("LXCLIENT");
  int descriptors = 0;
  for (int attempt = 0; attempt < 20; ++attempt) {
    HPYL client = 0;
    EXPECT_EQ(pylClientInitialize(&definition, &client), 0);
    PYLERROR error = lastError();
    const std::string text = errorText(error.Sub);
    EXPECT_NE(text.find("ldap://" + server), std::string::npos) << text;
    EXPECT_EQ(text.find("hidden-word"), std::string::npos) << text;
    if (client) pylTerminate(&client);
    if (attempt == 0) descriptors = vela_test::openDescriptors();
  }
  EXPECT_EQ(vela_test::openDescriptors(), descriptors);
  unsetenv("PYLDIR");
}

}  // namespace
