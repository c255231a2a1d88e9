// What the option objects write into the records of a call.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/impl_access.h"
#include "options/impl_options.h"
#include "pylo/pylo.h"

namespace {

struct GetRecords {
  PYLGETOPT options{};
  PYLSYNC sync{};
  uint32_t theme = 0;
};

GetRecords filled(const VelaGetOptions& options) {
  GetRecords records;
  VelaImplAccess::impl(options)->populate(records.options, records.sync, records.theme);
  return records;
}

TEST(GetOptionsRecords, EachSettingGivesItsWord) {
  struct Case {
    const char* what;
    void (*set)(VelaGetOptions&);
    uint32_t on;
    uint32_t off;
    int32_t wait;
  };
  const Case cases[] = {
      {"default", [](VelaGetOptions&) {}, 0x128, 0x10, -2},
      {"wait indefinite", [](VelaGetOptions& o) { o.setWaitIndefinite(true); }, 0x08, 0, -1},
      {"no wait", [](VelaGetOptions& o) { o.setWaitIndefinite(false); }, 0x120, 0x08, 0},
      {"msg id and theme", [](VelaGetOptions& o) { o.setSelector(Vela::GetSelectMsgIdTheme); },
       0x11, 0x20, -2},
      {"use then any theme",
       [](VelaGetOptions& o) {
         o.setUseTheme(true);
         o.setAnyTheme(true);
       },
       0x20, 0x10, -2},
      {"close theme", [](VelaGetOptions& o) { o.setCloseTheme(true); }, 0x80, 0x40, -2},
      {"peek next",
       [](VelaGetOptions& o) {
         o.setOperation(Vela::PeekFirst);
         o.setOperation(Vela::PeekNext);
       },
       0x400, 0x200, -2},
      {"signal", [](VelaGetOptions& o) { o.setSignal(9); }, 0x4000, 0, -2}};
  for (const Case& c : cases) {
    VelaGetOptions options;
    c.set(options);
    const GetRecords records = filled(options);
    EXPECT_EQ(records.options.ReceiveOptions & c.on, c.on) << c.what;
    EXPECT_EQ(records.options.ReceiveOptions & c.off, 0u) << c.what;
    EXPECT_EQ(records.options.WaitLen, c.wait) << c.what;
    EXPECT_EQ(records.sync.Type, -2) << c.what;
  }
}

TEST(GetOptionsRecords, CopiesOwnTheirNamesAndShareTheirIds) {
  VelaGetOptions source;
  VelaMsgId id("before", 6);
  source.setMsgId(id);
  source.setApiProfileName("OMGET");
  VelaGetOptions copy(source);
  copy.setApiProfileName(std::string(200, 'p').c_str());
  id.set("after!", 6);
  EXPECT_STREQ(filled(source).options.APIProfile, "OMGET");
  EXPECT_EQ(std::string(filled(copy).options.APIProfile, 132), std::string(132, 'p'));
  EXPECT_EQ(std::memcmp(filled(source).options.MsgId, "after!", 6), 0);
  EXPECT_EQ(std::memcmp(filled(copy).options.MsgId, "after!", 6), 0);
}

TEST(GetOptionsRecords, OptionsForAResponseKeepTheRequestsIdsWhenItGoes) {
  auto* request = new VelaClientRequest("OmService");
  VelaMsgId correl("correlation-1", 13);
  request->setCorrelId(correl);
  VelaGetOptions options(*request);
  delete request;
  const GetRecords records = filled(options);
  EXPECT_EQ(std::memcmp(records.options.CorrelId, "correlation-1", 13), 0);
  EXPECT_EQ(records.options.ReceiveOptions & 0x30, 0x10u);
  EXPECT_EQ(records.options.ReceiveOptions & 0x3, 0u);
}

TEST(GetOptionsRecords, TheSecurityDefinitionIsAFrozenCopy) {
  VelaSecurityDef definition;
  ASSERT_TRUE(definition.setBuffer(1, "abcd", 4));
  VelaGetOptions options;
  options.setSecurityDef(definition);
  ASSERT_TRUE(definition.setBuffer(2, "efgh", 4));
  const GetRecords records = filled(options);
  ASSERT_NE(records.options.pSecurity, nullptr);
  EXPECT_EQ(records.options.pSecurity->Count, 1u);
}

TEST(ReportOptionsRecords, DefaultActionsAndSuppressions) {
  struct Case {
    const char* what;
    unsigned long defaults;
    bool noNotification;
    const char* profile;
    uint32_t errorOptions;
  };
  const Case cases[] = {{"notify overrides no notification", 1, true, nullptr, 0x02},
                        {"no notification alone", 0, true, nullptr, 0x04},
                        {"profile name", 0, false, "OMERR", 0x01},
                        {"log with profile", 8, true, "OMERR", 0x07}};
  for (const Case& c : cases) {
    VelaReportOptions options;
    options.setDefaultActions(c.defaults);
    options.setNoNotification(c.noNotification);
    options.setErrorProfileName(c.profile);
    PYLEPOPT_1 record{};
    PYLSYNC sync{};
    uint32_t theme = 0;
    VelaImplAccess::impl(options)->populate(record, sync, theme);
    EXPECT_EQ(record.ErrorOptions, c.errorOptions) << c.what;
    EXPECT_EQ(record.DefaultAction, c.defaults) << c.what;
  }
}

TEST(PutOptionsRecords, StoreAndExceptionOptions) {
  VelaStoreOptions store;
  store.setNewTheme(true);
  store.setUseTheme(true);
  store.setRetainTheme(false);
  store.setSelector(Vela::PutSelectBoth);
  PYLPUTOPT record{};
  PYLSYNC sync{};
  uint32_t theme = 7;
  VelaImplAccess::impl(store)->populate(record, sync, theme);
  EXPECT_EQ(record.Options, 0x93u);
  EXPECT_EQ(theme, 0u);
  VelaExceptionOptions exception;
  EXPECT_EQ(VelaImplAccess::impl(exception)->getServiceName(), nullptr);
  exception.setServiceName("OMEMS");
  EXPECT_STREQ(VelaImplAccess::impl(exception)->getServiceName(), "OMEMS");
  VelaExceptionOptions copy(exception);
  exception.setServiceName(nullptr);
  EXPECT_STREQ(VelaImplAccess::impl(copy)->getServiceName(), "OMEMS");
}

}  // namespace
