// Both connector loaders and their front end over the LDIF file store and
// the test slapd holding the same configuration (connectors.ldif): every
// test runs on both and expects the same results.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "connector_directory.h"
#include "loading/ls_configuration_data.h"
#include "oslayer/clock.h"
#include "slapd_test/slapd_server.h"
#include "trace_capture.h"
#include "yixshr/configuration_data.h"

namespace {

using yix_test::Backend;
using yix_test::TraceCapture;

// Runs a fresh listing and returns the names in index order. Types are appended to the caller's
// vector, which is not emptied first, so after a second call with the same vector the earlier
// entries still stand in front.
std::vector<std::string> listed(ConfigurationData& config, bool skipFixConnector,
                                std::vector<std::string>* types = nullptr) {
  std::vector<std::string> names;
  const int count = config.LoadandGetNumConnectorConfigs(skipFixConnector);
  for (int i = 0; i < count; ++i) {
    KString name, type;
    EXPECT_TRUE(config.GetConnectorConfigName(i, &name));
    EXPECT_TRUE(config.GetConnectorConfigType(i, &type));
    names.emplace_back(name);
    if (types) types->emplace_back(type);
  }
  // Valid indexes are 0 to count - 1, so the one just past the end must be refused. After an empty
  // listing this asks for index 0.
  EXPECT_FALSE(config.GetConnectorConfigName(count, nullptr));
  return names;
}

// Compares exactly, case included, so a name listed in another spelling counts as absent.
bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The text is preset to "<missing>" and the result of the look-up is ignored: the marker survives
// when the element has no such value, and a test can tell that from an empty value. With inherited
// false only the element's own values are meant to answer.
std::string value(const yixConfigElementBase& element, const char* name, bool inherited = false) {
  KString text("<missing>");
  element.getValueForName(name, inherited, &text);
  return static_cast<const char*>(text);
}

// GoogleTest builds a new fixture for each test and backend, so each run gets its own directory,
// set up before the body makes a ConfigurationData.
class Loaders : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { directory_ = yix_test::makePlainConnectorDirectory(GetParam()); }

  // The loaded configuration of the named connector.
  std::unique_ptr<ExtConfigurationData> load(const char* name, bool valuesOnly = false) {
    ConfigurationData config;
    // The listing comes before SetUp, as in the other tests here that call SetUp. It passes true,
    // so connectors left out by skipFixConnector cannot be loaded through this helper.
    listed(config, true);
    // The caller owns what SetUp returns. The loader is handed on after config is destroyed at the
    // end of this method, so it has to work without the ConfigurationData it came from.
    std::unique_ptr<ExtConfigurationData> loader(config.SetUp(name));
    EXPECT_NE(loader, nullptr) << config.GetErrorText();
    // ASSERT macros need a function returning void, so a null loader is only recorded as a failure
    // here and then returned. Callers therefore assert the pointer before they use it. A loader
    // whose Load failed is returned too.
    if (loader) {
      EXPECT_TRUE(loader->Load(valuesOnly)) << loader->GetErrorText();
    }
    return loader;
  }

  // The tests keep the loader in scope for as long as they use the returned reference.
  static urdConnectorConfig& tree(ExtConfigurationData& loader) {
    urdConnectorConfig* connector = nullptr;
    EXPECT_TRUE(loader.GetConnectorData(&connector));
    return *connector;
  }

  std::unique_ptr<yix_test::ConnectorDirectory> directory_;
};

TEST_P(Loaders, ListsLocationStyleFirstAndSkipsOnlyWhatItShould) {
  ConfigurationData config;
  std::vector<std::string> types;
  // The warning about a malformed entry goes to standard output, not to the error text. The
  // capture covers the first listing only, so the second one further down cannot add a second copy
  // to the compared text.
  testing::internal::CaptureStdout();
  std::vector<std::string> names = listed(config, true, &types);
  const std::string printed = testing::internal::GetCapturedStdout();
  // Must be an ASSERT, since names[0] to names[3] are indexed below.
  ASSERT_EQ(names.size(), 4u) << config.GetErrorText();
  // Location style first, each with its type; then the dictionary's.
  EXPECT_TRUE(contains({names[0], names[1]}, "YixConSales"));
  EXPECT_TRUE(contains({names[0], names[1]}, "YixConComma"));
  // The order of the two location connectors is left open, so the type decides which name to
  // check: if types[0] is "a,b", names[0] must be YixConComma, otherwise names[1]. This shows that
  // name and type at one index belong together.
  EXPECT_EQ(types[0] == "a,b" ? names[0] : names[1], "YixConComma");
  EXPECT_EQ(names[2], "YixCon1");
  EXPECT_EQ(names[3], "YixConPlain");
  EXPECT_EQ(types[2], "");
  // "connector1" is refused (case-sensitive prefix), "Other" warned about.
  EXPECT_FALSE(contains(names, "YixConLower"));
  // The whole output is compared, so the refused "connector1" entry must leave no warning of its
  // own here.
  EXPECT_EQ(printed,
            "Warning: Invalid Vela Connectors Config entry [Connector2=Other]\n"
            "         Expected 'Connector<n | Name>=YixCon<Name>\n");
  EXPECT_FALSE(contains(names, "YixConHost"));

  // Passing false adds exactly one name, YixConFix, to the four above. YixConHost stays out of
  // both listings, so its absence does not depend on the flag.
  std::vector<std::string> all = listed(config, false, &types);
  EXPECT_EQ(all.size(), 5u);
  EXPECT_TRUE(contains(all, "YixConFix"));
  EXPECT_FALSE(contains(all, "YixConHost"));
}

// Each refused SetUp replaces the error text instead of adding to it, which is why the exact
// comparisons hold one after another.
TEST_P(Loaders, SetUpFindsTheNameCaseBlindAndRefusesAnEmptyOne) {
  ConfigurationData config;
  listed(config, true);
  EXPECT_EQ(config.SetUp(""), nullptr);
  EXPECT_STREQ(config.GetErrorText(), "Required Connector configuration name missing");
  EXPECT_EQ(config.SetUp(nullptr), nullptr);
  EXPECT_STREQ(config.GetErrorText(), "Required Connector configuration name missing");
  EXPECT_EQ(config.SetUp("YixConNone"), nullptr);
  EXPECT_STREQ(config.GetErrorText(), "Connector configuration 'YixConNone' missing in directory");
  std::unique_ptr<ExtConfigurationData> loader(config.SetUp("yixcon1"));
  ASSERT_NE(loader, nullptr);
  // The loader reports the name as the directory spells it, not as the caller typed it: asked for
  // "yixcon1", it answers "YixCon1".
  KString name;
  loader->GetConnectorConfigName(&name);
  EXPECT_STREQ(name, "YixCon1");
  // Each loader is handed out once.
  EXPECT_EQ(config.SetUp("YixCon1"), nullptr);
  // The refused second SetUp must not disturb the loader already handed out, which still loads.
  EXPECT_TRUE(loader->Load(false)) << loader->GetErrorText();
}

TEST_P(Loaders, DictionaryLayoutBuildsTheTree) {
  std::unique_ptr<ExtConfigurationData> loader = load("yixcon1");
  ASSERT_TRUE(loader);
  urdConnectorConfig& connector = tree(*loader);
  // Entries of this layout are single strings such as Connector1=YixCon1. A value that itself
  // holds an equals sign shows that only the first one separates name from value.
  EXPECT_EQ(value(connector, "Mode"), "a=b");
  KString bs;
  EXPECT_TRUE(connector.GetCommBSName(&bs));
  EXPECT_STREQ(bs, "ControlService");
  ASSERT_EQ(connector.getNumDispatchers(), 2);
  yixDispatcherConfig *d1 = nullptr, *d2 = nullptr;
  ASSERT_TRUE(connector.getDispatcherConfig(0, &d1));
  ASSERT_TRUE(connector.getDispatcherConfig(1, &d2));
  EXPECT_STREQ(d1->getName(), "D1");
  EXPECT_STREQ(d2->getName(), "D2");
  yixDispatcherConfig::URDOPMODE mode;
  EXPECT_TRUE(d1->getOpMode(&mode));
  EXPECT_EQ(mode, yixDispatcherConfig::Interlocked);
  EXPECT_TRUE(d2->getOpMode(&mode));
  EXPECT_EQ(mode, yixDispatcherConfig::Asynchronous);
  bool isName = false, isPersist = false, found = false;
  KString queue;
  // Preset to the opposite of what D1 should give, so NotPersistent can only have come from the
  // call.
  yixDispatcherConfig::URDPERSISTENCE persistence = yixDispatcherConfig::Persistent;
  int count = 0;
  ASSERT_TRUE(d1->getWorkQueueData(&isName, &queue, &isPersist, &found, &persistence, &count));
  EXPECT_TRUE(isName && isPersist && found);
  EXPECT_STREQ(queue, "WQ1");
  EXPECT_EQ(persistence, yixDispatcherConfig::NotPersistent);
  EXPECT_EQ(count, 7);
  // The same variables are used again, so the call has to overwrite what D1 left: isName goes from
  // true to false, the queue from WQ1 to SQ2 and the count from 7 to -1.
  ASSERT_TRUE(d2->getWorkQueueData(&isName, &queue, &isPersist, &found, &persistence, &count));
  EXPECT_FALSE(isName);
  EXPECT_STREQ(queue, "SQ2");
  EXPECT_EQ(count, -1);
  yixServerConfig* server = nullptr;
  yixClientConfig* client = nullptr;
  yixSynchronizerConfig* synchronizer = nullptr;
  ASSERT_TRUE(d1->getServerConfig("s1", &server));
  ASSERT_TRUE(d1->getClientConfig(0, &client));
  ASSERT_TRUE(d1->getSynchronizerConfig(0, &synchronizer));
  EXPECT_EQ(value(*server, "VelaBE"), "BE1");
  EXPECT_EQ(value(*client, "VelaClient"), "CL1");
  yixExtSysConfig* extSys = nullptr;
  ASSERT_TRUE(connector.getExtSysConfig(&extSys));
  KString code;
  EXPECT_TRUE(extSys->GetCodePath(&code));
  EXPECT_STREQ(code, "yixfilecopy");
  yixSignOnConfig* signOn = nullptr;
  ASSERT_TRUE(synchronizer->getSignOnConfig(&signOn));
  // In this layout the user name is read from the synchronizer itself, with inheritance off. The
  // location layout below holds it on the sign-on element instead.
  EXPECT_EQ(value(*synchronizer, "UserName"), "operator");
  EXPECT_TRUE(connector.Validate()) << connector.GetStatusText();
}

TEST_P(Loaders, ErrorOptionsOfTheConnectorReachEveryElement) {
  std::unique_ptr<ExtConfigurationData> loader = load("YixCon1");
  ASSERT_TRUE(loader);
  urdConnectorConfig& connector = tree(*loader);
  int rate = 0;
  EXPECT_TRUE(connector.getNumericForName("RetryRate1", false, &rate));
  EXPECT_EQ(rate, 5);
  yixDispatcherConfig* d1 = nullptr;
  // Dispatchers are found by name without regard to case: this one is called "D1".
  ASSERT_TRUE(connector.getDispatcherConfig("d1", &d1));
  yixServerConfig* server = nullptr;
  ASSERT_TRUE(d1->getServerConfig(0, &server));
  // The server's own error options are unnamed defaults on its holder.
  yixErrConfig* options = nullptr;
  ASSERT_TRUE(server->getErrOptConfig(&options));
  EXPECT_STREQ(options->getName(), "");
  std::vector<uint32_t> sleeps;
  // The hook records the waits instead of sleeping; the four attempts would otherwise take 5 + 5 +
  // 5 + 60 = 75 seconds.
  osl::setSleepForTesting([&](uint32_t ms) { sleeps.push_back(ms); });
  for (int attempt = 1; attempt <= 4; ++attempt) options->prepareForRetry(attempt);
  // The lambda refers to the local vector, so the hook is cleared before that vector goes out of
  // scope.
  osl::setSleepForTesting({});
  // Rates are in seconds and sleeps in milliseconds: RetryRate1 of 5 gives 5000 for attempts 1 to
  // 3, and the fourth moves on to the longer wait of 60000. The options come from the server, so
  // this also shows that the connector's settings arrived there.
  EXPECT_EQ(sleeps, (std::vector<uint32_t>{5000, 5000, 5000, 60000}));
}

// With valuesOnly the connector's own values and a holder for error options exist, but no
// dispatchers and no external system.
TEST_P(Loaders, ValuesOnlyBuildsNoDispatcher) {
  std::unique_ptr<ExtConfigurationData> loader = load("YixCon1", true);
  ASSERT_TRUE(loader);
  urdConnectorConfig& connector = tree(*loader);
  EXPECT_EQ(connector.getNumDispatchers(), 0);
  // A null pointer asks only whether the element exists, without fetching it.
  EXPECT_FALSE(connector.getExtSysConfig(nullptr));
  yixErrConfig* options = nullptr;
  ASSERT_TRUE(connector.getErrOptConfig(&options));
  EXPECT_STREQ(options->getName(), "");
  EXPECT_EQ(value(connector, "CommBS"), "ControlService");
  // After a full load the same connector answers 5 for this name; a values-only load leaves the
  // error options out of its own values.
  EXPECT_EQ(value(connector, "RetryRate1"), "<missing>");

  std::unique_ptr<ExtConfigurationData> location = load("YixConSales", true);
  ASSERT_TRUE(location);
  EXPECT_EQ(tree(*location).getNumDispatchers(), 0);
  EXPECT_TRUE(tree(*location).getErrOptConfig(nullptr));
}

TEST_P(Loaders, LocationLayoutBuildsTheTreeAndGoesPastAStrangeChild) {
  std::unique_ptr<ExtConfigurationData> loader = load("yixconsales");
  ASSERT_TRUE(loader);
  KString type;
  loader->GetConnectorConfigType(&type);
  EXPECT_STREQ(type, "filecopy");
  // The load succeeded, yet the error text is not empty: an unexpected child is reported and
  // passed over, and the rest of the tree is still built. A non-empty text alone is therefore no
  // sign of failure.
  EXPECT_STREQ(loader->GetErrorText(),
               "Unexpected dispatcher child objectclass [organizationalRole], cn[Other]");
  urdConnectorConfig& connector = tree(*loader);
  EXPECT_STREQ(connector.getName(), "YixConSales");
  EXPECT_EQ(value(connector, "Mode"), "a=b");
  EXPECT_EQ(value(connector, "RetryRate1"), "5");
  EXPECT_EQ(value(connector, "OpMode"), "Interlocked");
  // Attributes that describe the directory entry, such as cn and description, must not turn up as
  // configuration values.
  EXPECT_EQ(value(connector, "description"), "<missing>");
  EXPECT_EQ(value(connector, "cn"), "<missing>");
  // The error options share the connector's holder.
  EXPECT_EQ(value(connector, "RetryRate2"), "60");
  EXPECT_EQ(value(connector, "retrycount"), "3");
  urdSecConfig* security = nullptr;
  ASSERT_TRUE(connector.getSecConfig(&security));
  EXPECT_STREQ(security->getName(), "SEC");
  ASSERT_EQ(connector.getNumDispatchers(), 1);
  yixDispatcherConfig* dispatcher = nullptr;
  ASSERT_TRUE(connector.getDispatcherConfig(0, &dispatcher));
  // The dispatcher has no error options of its own, while the server and the synchronizer below it
  // do.
  EXPECT_FALSE(dispatcher->getErrOptConfig(nullptr));
  yixDispatcherConfig::URDOPMODE mode;
  EXPECT_TRUE(dispatcher->getOpMode(&mode));
  EXPECT_EQ(mode, yixDispatcherConfig::Interlocked);
  EXPECT_EQ(dispatcher->getNumServers(), 1);
  EXPECT_EQ(dispatcher->getNumClients(), 1);
  ASSERT_EQ(dispatcher->getNumSynchronizers(), 2);
  yixServerConfig* server = nullptr;
  ASSERT_TRUE(dispatcher->getServerConfig("LS1", &server));
  EXPECT_TRUE(server->getErrOptConfig(nullptr));
  yixSynchronizerConfig* synchronizer = nullptr;
  ASSERT_TRUE(dispatcher->getSynchronizerConfig(0, &synchronizer));
  yixErrConfig* options = nullptr;
  ASSERT_TRUE(synchronizer->getErrOptConfig(&options));
  EXPECT_STREQ(options->getName(), "");
  // Inheritance is on here, and the answer is 9 although the connector holds 5 for the same name:
  // the value nearer to the synchronizer comes first.
  EXPECT_EQ(value(*synchronizer, "RetryRate1", true), "9");
  yixSignOnConfig* signOn = nullptr;
  ASSERT_TRUE(synchronizer->getSignOnConfig(&signOn));
  EXPECT_EQ(value(*signOn, "UserName"), "operator");
  EXPECT_EQ(value(*signOn, "Password"), "location password");
  EXPECT_TRUE(connector.Validate()) << connector.GetStatusText();
}

// A comma separates the parts of a distinguished name, so a type used in one has to be escaped.
// Unescaped, "a,b" would end after "a" and the search would go to another place.
TEST_P(Loaders, ATypeWithACommaStaysOneRdnValue) {
  std::unique_ptr<ExtConfigurationData> loader = load("YixConComma");
  ASSERT_TRUE(loader);
  KString type;
  loader->GetConnectorConfigType(&type);
  EXPECT_STREQ(type, "a,b");
  EXPECT_EQ(value(tree(*loader), "OpMode"), "Coupled");
}

// A loader of the location layout given a listed name and type.
class NamedLocationLoader : public LSConfigurationData {
 public:
  // Sets the inherited name and type directly, so Load can be tried with names that no listing
  // would give.
  NamedLocationLoader(const char* name, const char* type) {
    name_ = name;
    type_ = type;
  }
};

// Every TEST_P of the suite runs once per backend, and the backend's name becomes part of the test
// name.
INSTANTIATE_TEST_SUITE_P(Backends, Loaders, testing::Values(Backend::File, Backend::Slapd),
                         [](const auto& info) { return yix_test::backendName(info.param); });

// A suite apart from Loaders, because its test builds a directory with settings of its own and
// must not have the plain one set up first.
class SalesInCapitals : public testing::TestWithParam<Backend> {};

TEST_P(SalesInCapitals, LoadMatchesTheCommonNameCaseBlind) {
  yix_test::ConfigurationSettings settings;
  settings.keyPrompt = yix_test::promptFolder() + "/write_nothing.sh";
  settings.salesCn = "SALES";
  // Kept in a variable so that the directory lasts until the loaders below are done.
  auto directory = yix_test::makeConnectorDirectory(GetParam(), settings);
  // The prefix "YixCon" is cut from the name, which leaves "Sales" to be matched with the entry's
  // common name "SALES".
  NamedLocationLoader loader("YixConSales", "filecopy");
  EXPECT_TRUE(loader.Load(false)) << loader.GetErrorText();
  NamedLocationLoader missing("YixConNone", "filecopy");
  EXPECT_FALSE(missing.Load(false));
  // The message gives the name as it was searched for, without the prefix: "YixConNone" becomes
  // "None".
  EXPECT_STREQ(missing.GetErrorText(),
               "Failed as filecopy connector 'None' not found in Vela directory");
  // A name shorter than the prefix is never cut.
  NamedLocationLoader shorter("Yix", "filecopy");
  EXPECT_FALSE(shorter.Load(false));
  EXPECT_STREQ(shorter.GetErrorText(),
               "Failed as filecopy connector 'Yix' not found in Vela directory");
}

INSTANTIATE_TEST_SUITE_P(Backends, SalesInCapitals, testing::Values(Backend::File, Backend::Slapd),
                         [](const auto& info) { return yix_test::backendName(info.param); });

// Both loaders are still asked when the server cannot be reached, and each adds its message: the
// first sentence is the location loader's, the rest the dictionary loader's.
TEST(LoadersUnreachable, ListNothingWithBothMessagesLocationFirst) {
  const std::string settings =
      "ldap://127.0.0.1:" + std::to_string(slapd_test::closedLoopbackPort()) +
      "/cn=ctx,dc=gone,dc=test";
  ::setenv("PYLDIR", settings.c_str(), 1);
  ConfigurationData config;
  EXPECT_EQ(config.LoadandGetNumConnectorConfigs(true), 0);
  const std::string listed =
      "Failed connecting to Vela directory. Refer to previous Vela error. "
      "Unable to get Connector Config Names as Connect to LDAP failed. "
      "The directory said: Open has failed (directory URL " +
      settings + ").";
  EXPECT_EQ(config.GetErrorText(), listed);
  EXPECT_FALSE(config.GetConnectorConfigName(0, nullptr));
  // A look-up in a directory that could not be read says so, not that the
  // configuration is missing.
  EXPECT_EQ(config.SetUp("YixConSales"), nullptr);
  const std::string said = config.GetErrorText();
  const std::string prefix =
      "Connector configuration 'YixConSales' could not be looked up: the directory could not be "
      "read. ";
  // The listing's text is kept behind the new sentence, once, so the cause of the failed look-up
  // is not lost.
  EXPECT_EQ(said, prefix + listed);
}

}  // namespace

namespace {

TEST(LoadersEmptyDirectory, ListNothingWithBothLoadersReasons) {
  char folder[] = "/tmp/yixemptyXXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/empty.ldif";
  // The directory can be read and has the ConnectorType container, but no type in it and no
  // dictionary. Each loader thus gets as far as finding nothing and gives its own reason.
  std::ofstream(file) << "dn: dc=empty,dc=test\nobjectclass: domain\ndc: empty\n\n"
                         "dn: cn=ctx,dc=empty,dc=test\nobjectclass: context\ncn: ctx\n"
                         "commonroot: dc=empty,dc=test\n\n"
                         "dn: dc=Vela,dc=empty,dc=test\nobjectclass: domain\ndc: Vela\n\n"
                         "dn: dc=ConnectorType,dc=Vela,dc=empty,dc=test\nobjectclass: domain\n"
                         "dc: ConnectorType\n";
  // The path is absolute, so the URL starts with three slashes; the name of the context entry
  // follows the file name.
  const std::string settings = "file://" + file + "/cn=ctx,dc=empty,dc=test";
  ::setenv("PYLDIR", settings.c_str(), 1);
  {
    ConfigurationData config;
    const std::string reasons =
        "No Vela Connector Types in the directory. "
        "Vela Connectors Dictionary Entry 'YixVelaConnectors' is missing";
    EXPECT_EQ(config.LoadandGetNumConnectorConfigs(true), 0);
    EXPECT_EQ(config.GetErrorText(), reasons);
    // Earlier listings' texts stay in front; each listing adds its own once.
    EXPECT_EQ(config.LoadandGetNumConnectorConfigs(true), 0);
    EXPECT_EQ(config.GetErrorText(), reasons + ". " + reasons);
    // Read, the directory lacks the configuration.
    EXPECT_EQ(config.SetUp("YixConSales"), nullptr);
    // Here the text replaces both listings' reasons. With an unreadable directory, as in the test
    // before, SetUp puts its sentence in front of them instead.
    EXPECT_STREQ(config.GetErrorText(),
                 "Connector configuration 'YixConSales' missing in directory");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// Over a server of its own, the list entry of the dictionary layout is
// said to be missing only when the server has no such entry; a server
// that can no longer answer is said to be unread, with what the
// directory said.
TEST(LoadersServerAnswers, TheListEntryIsMissingOnlyWhenTheServerLacksIt) {
  // Case one deletes the entry on a running server, case two stops the server. The second expected
  // text breaks off after "said: ", so the wording of the directory's own message is left open.
  const struct {
    bool stop;
    const char* dictionary;
  } cases[] = {
      {false, "Vela Connectors Dictionary Entry 'YixVelaConnectors' is missing"},
      {true,
       "Vela Connectors Dictionary Entry 'YixVelaConnectors' could not be read. The "
       "directory said: "},
  };
  char folder[] = "/tmp/yixanswersXXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/dictionary.ldif";
  // The root is not fixed in this file: @ROOT@ and @RDN@ stand in its place, and the real root is
  // taken from the directory's URL below.
  std::ofstream(file) << "dn: @ROOT@\nobjectclass: domain\ndc: @RDN@\n\n"
                         "dn: cn=ctx,@ROOT@\nobjectclass: context\ncn: ctx\ncommonroot: @ROOT@\n\n"
                         "dn: dc=Vela,@ROOT@\nobjectclass: domain\ndc: Vela\n\n"
                         "dn: dc=ConnectorType,dc=Vela,@ROOT@\nobjectclass: domain\n"
                         "dc: ConnectorType\n\n"
                         "dn: dc=Dictionary,dc=Vela,@ROOT@\nobjectclass: domain\ndc: Dictionary\n\n"
                         "dn: cn=YixVelaConnectors,dc=Dictionary,dc=Vela,@ROOT@\n"
                         "objectclass: Dictionary\ncn: YixVelaConnectors\n"
                         "entry: Connector1=YixCon1\n";
  for (const auto& c : cases) {
    // One server per case, since each case changes or stops its own. It is declared before the
    // settings and the directory that refer to it, so it is destroyed after them.
    slapd_test::SlapdServer server;
    yix_test::ConfigurationSettings settings;
    settings.server = &server.settings();
    settings.ldifFile = file;
    const auto directory = yix_test::makeConnectorDirectory(Backend::Slapd, settings);
    const std::string& url = directory->settings();
    // "/cn=ctx," is 8 characters long, so the rest of the URL is the root: from
    // ".../cn=ctx,dc=gone,dc=test" this would take "dc=gone,dc=test".
    const std::string root = url.substr(url.find("/cn=ctx,") + 8);
    ConfigurationData config;
    // The first listing must succeed, or a failure after the change below would prove nothing
    // about that change.
    ASSERT_GT(config.LoadandGetNumConnectorConfigs(true), 0) << config.GetErrorText();
    if (c.stop) {
      server.stop();
    } else {
      ASSERT_EQ(slapd_test::ldapModify(server.settings(),
                                       "dn: cn=YixVelaConnectors,dc=Dictionary,dc=Vela," + root +
                                           "\nchangetype: delete\n"),
                0);
    }
    config.LoadandGetNumConnectorConfigs(true);
    const std::string listed = config.GetErrorText();
    EXPECT_NE(listed.find(c.dictionary), std::string::npos) << listed;
    if (c.stop) {
      EXPECT_EQ(listed.find("is missing"), std::string::npos) << listed;
      // A stopped server cannot take the entry back, so the remaining steps apply to the deleted
      // entry only.
      continue;
    }
    // The entry back (its values are "dictionaryentry" on the server), the
    // next listing finds it and adds nothing: the loader's failure is not
    // told again.
    ASSERT_EQ(
        slapd_test::ldapModify(server.settings(),
                               "dn: cn=YixVelaConnectors,dc=Dictionary,dc=Vela," + root +
                                   "\nchangetype: add\nobjectclass: Dictionary\n"
                                   "cn: YixVelaConnectors\ndictionaryentry: Connector1=YixCon1\n"),
        0);
    EXPECT_GT(config.LoadandGetNumConnectorConfigs(true), 0);
    const std::string after = config.GetErrorText();
    // Must be an ASSERT: the search below starts at listed.size(), which marks the newly added
    // part only if the old text still stands in front unchanged.
    ASSERT_EQ(after.compare(0, listed.size(), listed), 0) << after;
    // Looks for the dictionary loader's words alone instead of comparing the whole text, because
    // the location loader still finds no connector types and may add its own reason again.
    EXPECT_EQ(after.find("Dictionary Entry", listed.size()), std::string::npos) << after;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// A line the LDIF file store cannot take is left out; the trace names its
// file and line, so the connector that lacks it can be mended. A line too
// long for the store is named too.
TEST(LoadersBrokenFile, TheTraceNamesTheFileAndLineOfEachLineLeftOut) {
  char folder[] = "/tmp/yixbrokenXXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/broken.ldif";
  const char* root = "dc=broken,dc=test";
  std::ofstream(file) << "dn: " << root << "\nobjectclass: domain\ndc: broken\n\n"
                      << "dn: cn=ctx," << root << "\nobjectclass: context\ncn: ctx\n"
                      << "commonroot: " << root << "\n\n"
                      << "dn: dc=Vela," << root << "\nobjectclass: domain\ndc: Vela\n\n"
                      << "dn: dc=Dictionary,dc=Vela," << root << "\nobjectclass: domain\n"
                      << "dc: Dictionary\n\n"
                      << "dn: cn=YixVelaConnectors,dc=Dictionary,dc=Vela," << root << "\n"
                      << "objectclass: Dictionary\ncn: YixVelaConnectors\n"
                      << "entry: Connector1=YixConTyped\n\n"
                      << "dn: cn=YixConTyped,dc=Dictionary,dc=Vela," << root << "\n"
                      << "objectclass: Dictionary\ncn: YixConTyped\n"
                      << "entry Dispatcher1=D\n\n"                 // line 26: no colon
                      << "objectclass: Dictionary\ncn: Orphan\n";  // line 28: no dn
  const std::string settings = "file://" + file + "/cn=ctx," + root;
  ::setenv("PYLDIR", settings.c_str(), 1);
  {
    // Created before the ConfigurationData, so that messages written while the file is read are
    // captured.
    TraceCapture trace;
    ConfigurationData config;
    // Losing one line does not lose its entry: the connector is still listed, only without the
    // dispatcher line.
    EXPECT_EQ(listed(config, true), std::vector<std::string>{"YixConTyped"});
    EXPECT_TRUE(trace.holds("Directory error: LDIF Invalid attribute [" + file + ":26]"));
    EXPECT_TRUE(trace.holds("[" + file + ":28]"));
    // The trace gives the place of the line but not its content.
    EXPECT_FALSE(trace.holds("Dispatcher1=D"));
  }
  // A line past the store's bound refuses the whole file, naming the line.
  std::ofstream(file, std::ios::app)
      << "\ndn: cn=Long," << root << "\ncn: Long\ndescription: " << std::string(17 << 20, 'x')
      << "\n";
  {
    TraceCapture trace;
    ConfigurationData config;
    // Unlike the two bad lines above, which cost only themselves, this one empties the listing:
    // even YixConTyped is gone.
    EXPECT_TRUE(listed(config, true).empty());
    EXPECT_TRUE(trace.holds("[" + file + ":33]"));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
