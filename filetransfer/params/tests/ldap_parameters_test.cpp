#include "wub_ldap_parameters.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/yix_config_builder.h"
#include "wub_global_parameters.h"

namespace {

using Pairs = std::vector<std::pair<const char*, const char*>>;

// A synchronizer element holding the pairs, and connector parameters over it.
struct Connector {
  std::unique_ptr<yixSynchronizerConfig> element;
  std::unique_ptr<WUB_LDAPParameters> parms;
  WUB_Status status;
  explicit Connector(const Pairs& pairs) {
    yixConfigData* values = yixConfigBuilder::newValues(nullptr);
    for (const auto& [name, value] : pairs) yixConfigBuilder::setPair(values, name, value);
    element.reset(yixConfigBuilder::make<yixSynchronizerConfig>("FT", values));
    parms = std::make_unique<WUB_LDAPParameters>(element.get());
    status = parms->loadParameters();
  }
};

TEST(WubLdapParameters, Defaults) {
  Connector c(Pairs{});
  ASSERT_EQ(c.status, WUB_Success);
  EXPECT_EQ(c.parms->runMode(), WUB_RUN_TRANSFER);
  EXPECT_EQ(c.parms->expirySeconds(), 10800u);
  EXPECT_EQ(c.parms->maxDataMessageSize(), 1024000u);
  EXPECT_EQ(c.parms->minCompressFileSize(), 1000u);
  EXPECT_TRUE(c.parms->flags() & WUB_LDAP_TRANSACTIONAL);
  EXPECT_STREQ(c.parms->text("TransferMode"), "Binary");
  EXPECT_STREQ(c.parms->text("RequestMessageDescriptor"), "wubMsg00000001");
  EXPECT_EQ(c.parms->text("SendPath"), nullptr);
}

TEST(WubLdapParameters, MaxDataMessageSize) {
  struct Case {
    const char* value;
    uint32_t bytes;
  } cases[] = {{"2000", 2000000},
               {"100000", 1024000},
               {"600000", 600000},
               {"500", 500000 < 512000 ? 1024000u : 500000u}};
  for (const Case& k : cases) {
    Connector c(Pairs{{"MaxDataMessageSize", k.value}});
    ASSERT_EQ(c.status, WUB_Success);
    EXPECT_EQ(c.parms->maxDataMessageSize(), k.bytes) << k.value;
  }
}

TEST(WubLdapParameters, ValuesAndFailures) {
  struct Case {
    Pairs pairs;
    WUB_Status status;
  } cases[] = {
      {{{"Transactional", "maybe"}}, WUB_InvalidLDAPParameterValue},
      {{{"PluginMode", "transfer"}}, WUB_InvalidPluginRunMode},
      {{{"MVSRecfm", "FBABC"}}, WUB_LDAPParameterLengthError},
      {{{"MVSRecfm", "FB"}, {"PluginMode", "Cancel"}}, WUB_Success},
  };
  for (const Case& k : cases) {
    Connector c(k.pairs);
    EXPECT_EQ(c.status, k.status) << k.pairs[0].first << "=" << k.pairs[0].second;
  }
  Connector ok(Pairs{{"MVSRecfm", "FB"},
                     {"Transactional", "N"},
                     {"OverwriteFiles", "yes"},
                     {"Expiry", "5"},
                     {"ReceivePath", "   "},
                     {"MVSLrecl", "80"},
                     {"PluginMode", "MessageToFile"}});
  ASSERT_EQ(ok.status, WUB_Success);
  EXPECT_STREQ(ok.parms->os390Parms().allocRecordFormat, "FB");
  EXPECT_EQ(ok.parms->os390Parms().allocLrecl, 80);
  EXPECT_FALSE(ok.parms->flags() & WUB_LDAP_TRANSACTIONAL);
  EXPECT_TRUE(ok.parms->flags() & WUB_LDAP_OVERWRITE);
  EXPECT_EQ(ok.parms->expirySeconds(), 300u);
  EXPECT_EQ(ok.parms->text("ReceivePath"), nullptr);  // blanks count as absent
  EXPECT_EQ(ok.parms->runMode(), WUB_RUN_MESSAGE_TO_FILE);
}

// The allocation numbers travel unsigned, block size and record length in
// 16 bits: one that does not fit is refused by name, never taken as another
// size.
TEST(WubLdapParameters, AnAllocationNumberMustFitItsField) {
  struct Case {
    const char* name;
    const char* value;
    WUB_Status status;
    uint32_t taken;
  } cases[] = {
      {"MVSBlocksize", "65535", WUB_Success, 65535},
      {"MVSLrecl", "32760", WUB_Success, 32760},
      {"MVSBlocksize", "65536", WUB_InvalidLDAPParameterValue, 0},
      {"MVSLrecl", "70000", WUB_InvalidLDAPParameterValue, 0},
      {"MVSBlocksize", "-1", WUB_InvalidLDAPParameterValue, 0},
      {"MVSLrecl", "-80", WUB_InvalidLDAPParameterValue, 0},
      {"MVSPrimaryAllocation", "70000", WUB_Success, 70000},
      {"MVSSecondaryAllocation", "25", WUB_Success, 25},
      {"MVSDirectoryBlocks", "0", WUB_Success, 0},
      {"MVSPrimaryAllocation", "-1", WUB_InvalidLDAPParameterValue, 0},
      {"MVSSecondaryAllocation", "-5", WUB_InvalidLDAPParameterValue, 0},
      {"MVSDirectoryBlocks", "-2147483648", WUB_InvalidLDAPParameterValue, 0},
  };
  for (const Case& k : cases) {
    Connector c(Pairs{{k.name, k.value}});
    ASSERT_EQ(c.status, k.status) << k.name << "=" << k.value;
    if (k.status != WUB_Success) {
      EXPECT_STREQ(c.parms->getLastErrorValue(), k.name) << k.value;
      continue;
    }
    const WUB_OS390AllocParms& p = c.parms->os390Parms();
    const std::map<std::string, uint32_t> fields = {{"MVSBlocksize", p.allocBlocksize},
                                                    {"MVSLrecl", p.allocLrecl},
                                                    {"MVSPrimaryAllocation", p.allocPrimary},
                                                    {"MVSSecondaryAllocation", p.allocSecondary},
                                                    {"MVSDirectoryBlocks", p.allocDirBlocks}};
    EXPECT_EQ(fields.at(k.name), k.taken) << k.name;
  }
}

TEST(WubLdapParameters, GlobalValuesOverride) {
  setenv("WUB_RECEIVEPATH", "/srv/in", 1);
  setenv("WUB_EXPIRY", "2", 1);
  ASSERT_EQ(WUB_Base::pluginInit(), WUB_Success);
  unsetenv("WUB_RECEIVEPATH");
  unsetenv("WUB_EXPIRY");
  Connector c(Pairs{{"ReceivePath", "/cfg/in"}, {"Expiry", "30"}, {"CheckpointInterval", "9"}});
  ASSERT_EQ(c.status, WUB_Success);
  EXPECT_STREQ(c.parms->text("ReceivePath"), "/srv/in");
  EXPECT_EQ(c.parms->expirySeconds(), 120u);
  EXPECT_EQ(c.parms->checkpointInterval(), 1u);  // the global interval (at least 1) wins
  EXPECT_TRUE(c.parms->flags() & WUB_LDAP_RECOVERY);
}

}  // namespace
