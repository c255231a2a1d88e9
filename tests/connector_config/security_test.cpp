// Enciphered sign-on values through both layouts, with the key prompt run
// as a real process and the security library stand-in loaded by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "connector_directory.h"
#include "trace_capture.h"
#include "yixshr/configuration_data.h"

namespace {

using yix_test::Backend;
using yix_test::TraceCapture;

constexpr const char* kKey = "operator-key-7f3a";

struct Loaded {
  std::unique_ptr<ExtConfigurationData> loader;
  bool result = false;
  urdConnectorConfig* tree() const {
    urdConnectorConfig* connector = nullptr;
    loader->GetConnectorData(&connector);
    return connector;
  }
};

Loaded load(const char* name) {
  ConfigurationData config;
  config.LoadandGetNumConnectorConfigs(true);
  Loaded loaded;
  loaded.loader.reset(config.SetUp(name));
  if (loaded.loader) loaded.result = loaded.loader->Load(false);
  return loaded;
}

// The sign-on values below the named synchronizer of the first dispatcher.
const yixSignOnConfig* signOn(const Loaded& loaded, const char* synchronizerName) {
  yixDispatcherConfig* dispatcher = nullptr;
  yixSynchronizerConfig* synchronizer = nullptr;
  yixSignOnConfig* values = nullptr;
  if (!loaded.tree() || !loaded.tree()->getDispatcherConfig(0, &dispatcher) ||
      !dispatcher->getSynchronizerConfig(synchronizerName, &synchronizer) ||
      !synchronizer->getSignOnConfig(&values))
    return nullptr;
  return values;
}

std::string value(const yixSignOnConfig* element, const char* name) {
  KString text("<missing>");
  if (element) element->getValueForName(name, false, &text);
  return static_cast<const char*>(text);
}

class SignOnValues : public testing::TestWithParam<Backend> {
 protected:
  void configure(yix_test::ConfigurationSettings settings) {
    settings.cipherKey = settings.cipherKey.empty() ? kKey : settings.cipherKey;
    directory_ = yix_test::makeConnectorDirectory(GetParam(), settings);
  }
  std::unique_ptr<yix_test::ConnectorDirectory> directory_;
};

TEST_P(SignOnValues, TheKeyFromThePromptDeciphersEveryValueButTheUserName) {
  yix_test::KeyFile key(kKey);
  yix_test::ConfigurationSettings settings;
  settings.keyPrompt = key.prompt();
  configure(settings);
  TraceCapture trace;

  Loaded dictionary = load("YixCon1");
  ASSERT_TRUE(dictionary.result) << dictionary.loader->GetErrorText();
  EXPECT_EQ(value(signOn(dictionary, "SY1"), "UserName"), "operator");
  EXPECT_EQ(value(signOn(dictionary, "SY1"), "Password"), "dictionary password");
  // The dictionary layout takes only "UserName" as the user name.
  EXPECT_EQ(value(signOn(dictionary, "SY2"), "username"), "lower user");

  Loaded location = load("YixConSales");
  ASSERT_TRUE(location.result) << location.loader->GetErrorText();
  EXPECT_EQ(value(signOn(location, "LSY"), "UserName"), "operator");
  EXPECT_EQ(value(signOn(location, "LSY"), "Password"), "location password");
  EXPECT_EQ(value(signOn(location, "LSY2"), "username"), "stays enciphered");
  EXPECT_EQ(value(signOn(location, "LSY"), "SysType"), "host");

  EXPECT_TRUE(trace.holds("Got user supplied key."));
  EXPECT_TRUE(trace.holds("Decryption DLL successfully loaded."));
  EXPECT_TRUE(trace.holds("Warning: Got an attr SysType:**** on YXSignOn - did not decode"));
  EXPECT_FALSE(trace.holds(kKey));
  EXPECT_EQ(std::string(dictionary.loader->GetErrorText()).find(kKey), std::string::npos);
  EXPECT_EQ(std::string(location.loader->GetErrorText()).find(kKey), std::string::npos);
}

TEST_P(SignOnValues, APromptThatWritesNothingLeavesTheValuesAsTheyAre) {
  yix_test::ConfigurationSettings settings;
  settings.keyPrompt = yix_test::promptFolder() + "/write_nothing.sh";
  configure(settings);
  Loaded dictionary = load("YixCon1");
  ASSERT_TRUE(dictionary.result) << dictionary.loader->GetErrorText();
  const std::string stored = value(signOn(dictionary, "SY1"), "Password");
  EXPECT_NE(stored, "dictionary password");
  EXPECT_NE(stored, "<missing>");
  Loaded location = load("YixConSales");
  ASSERT_TRUE(location.result) << location.loader->GetErrorText();
  EXPECT_NE(value(signOn(location, "LSY"), "Password"), "location password");
}

// More than a pipe holds: the load goes on once the key is read, and the
// key is what the first read took.
TEST_P(SignOnValues, APromptThatWritesOnPastTheKeyDoesNotHoldTheLoad) {
  const std::string taken(256, 'k');
  yix_test::KeyFile key(taken + std::string(300 * 1024, 'x'));
  yix_test::ConfigurationSettings settings;
  settings.keyPrompt = key.prompt();
  settings.cipherKey = taken;
  configure(settings);
  Loaded dictionary = load("YixCon1");
  ASSERT_TRUE(dictionary.result) << dictionary.loader->GetErrorText();
  EXPECT_EQ(value(signOn(dictionary, "SY1"), "Password"), "dictionary password");
}

TEST_P(SignOnValues, APromptThatCannotStartFailsTheLoad) {
  // A missing program, and a bare name, which is never searched for.
  for (const std::string& prompt : {std::string("/no/such/prompt"), std::string("write_key.sh")}) {
    SCOPED_TRACE(prompt);
    yix_test::ConfigurationSettings settings;
    settings.keyPrompt = prompt;
    configure(settings);
    Loaded dictionary = load("YixCon1");
    EXPECT_FALSE(dictionary.result);
    EXPECT_EQ(std::string(dictionary.loader->GetErrorText()),
              "Unable to initialize objects in Security Configuration 'SEC1'. KeyPrompt[" + prompt +
                  "],LibPath[yixsecaes]");
    // Without a key the values are stored as they are.
    EXPECT_NE(value(signOn(dictionary, "SY1"), "Password"), "<missing>");
  }
}

TEST_P(SignOnValues, AKeyWithoutItsLibraryRefusesEveryValueButTheUserName) {
  yix_test::KeyFile key(kKey);
  yix_test::ConfigurationSettings settings;
  settings.keyPrompt = key.prompt();
  settings.library = "no_such_security_library";
  configure(settings);
  TraceCapture trace;
  Loaded dictionary = load("YixCon1");
  EXPECT_FALSE(dictionary.result);
  EXPECT_TRUE(trace.holds("ERROR: Failed to load Security library."));
  EXPECT_EQ(value(signOn(dictionary, "SY1"), "UserName"), "operator");
  EXPECT_EQ(value(signOn(dictionary, "SY1"), "Password"), "<missing>");
  EXPECT_EQ(value(signOn(dictionary, "SY2"), "username"), "<missing>");
  EXPECT_STREQ(dictionary.loader->GetErrorText(),
               "Decrypt library from 'SEC1' failed on 'username' in 'SO2' ");
  Loaded location = load("YixConSales");
  EXPECT_FALSE(location.result);
  EXPECT_EQ(value(signOn(location, "LSY"), "UserName"), "operator");
  EXPECT_EQ(value(signOn(location, "LSY"), "Password"), "<missing>");
  EXPECT_FALSE(trace.holds(kKey));
}

TEST_P(SignOnValues, ATamperedValueFailsAuthentication) {
  yix_test::KeyFile key(kKey);
  yix_test::ConfigurationSettings settings;
  settings.keyPrompt = key.prompt();
  settings.tamperPassword = true;
  configure(settings);
  Loaded dictionary = load("YixCon1");
  EXPECT_FALSE(dictionary.result);
  EXPECT_STREQ(dictionary.loader->GetErrorText(),
               "Decrypt library from 'SEC1' failed on 'Password' in 'SO1' ");
  EXPECT_EQ(value(signOn(dictionary, "SY1"), "Password"), "<missing>");
  // The other values are still deciphered.
  EXPECT_EQ(value(signOn(dictionary, "SY2"), "username"), "lower user");
}

TEST_P(SignOnValues, AnotherKeyDeciphersNothing) {
  yix_test::KeyFile key("not the operator's key");
  yix_test::ConfigurationSettings settings;
  settings.keyPrompt = key.prompt();
  configure(settings);
  Loaded dictionary = load("YixCon1");
  EXPECT_FALSE(dictionary.result);
  EXPECT_EQ(value(signOn(dictionary, "SY1"), "Password"), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(Backends, SignOnValues, testing::Values(Backend::File, Backend::Slapd),
                         [](const auto& info) { return yix_test::backendName(info.param); });

}  // namespace
