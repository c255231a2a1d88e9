#include "exit_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "pyl/pyl.h"
#include "trace_capture.h"

namespace hozspipe {
namespace {

// The directory services of the core, answering from one entry.
struct Directory {
  static inline bool found = true;
  static inline std::map<std::string, std::string> attributes;
  static inline std::string startingPoint;
  static inline int released = 0;

  static int32_t lookUp(HPYL, PYLDIRSEARCHREQ_1* request, PYLDIRSEARCHRES_1* result) {
    startingPoint = request->StartingPoint;
    result->Matches = found ? 1 : 0;
    return 1;
  }
  static int32_t getItem(HPYL, const PYLDIRITEMREQ_1*, PYLBUFFER* item) {
    PYLBUFFER built{0, 8192, std::calloc(1, 8192)};
    pylDirSetDnEx(&built, "cn=X");
    for (const auto& [name, value] : attributes)
      pylDirSetItemEx(&built, name.c_str(), value.c_str());
    *item = built;
    return 1;
  }
  static void release(HPYL, void* data) {
    ++released;
    std::free(data);
  }
};

class ExitSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table[PYLCS_DIR_LOOKUP] = reinterpret_cast<PYLCORESERVICE>(Directory::lookUp);
    table[PYLCS_DIR_GET_ITEM] = reinterpret_cast<PYLCORESERVICE>(Directory::getItem);
    table[PYLCS_BUFFER_RELEASE] = reinterpret_cast<PYLCORESERVICE>(Directory::release);
    state.services = table;
    Directory::found = true;
    Directory::attributes.clear();
    Directory::released = 0;
  }
  // The settings of an element with these attributes.
  ExitSettings read(std::map<std::string, std::string> attributes, uint32_t type = 3) {
    Directory::attributes = std::move(attributes);
    ReadSettings(state, "DEMOCLIENT   ", type);
    return state.settings;
  }
  bool reportedSeverity(int severity) {
    return trace.saw("Code(10079) Reason(0) Severity(" + std::to_string(severity) + ")");
  }
  hoz::testing::TraceCapture trace;
  PYLCORESERVICE table[PYLCS_COUNT] = {};
  ExitState state;
};

TEST_F(ExitSettingsTest, TransferSizeTakesItsRangeMaximumAndDefault) {
  struct Case {
    const char* value;
    uint32_t kilobytes;
    bool reported;
  };
  for (const Case c : {Case{"4", 20, true}, Case{"-1", 100, false}, Case{"abc", 20, true},
                       Case{"5", 5, false}, Case{"100", 100, false}, Case{"101", 20, true}}) {
    hoz::testing::TraceCapture own;
    const ExitSettings s = read({{"transfersz", c.value}, {"blocking", "0"}});
    EXPECT_EQ(s.transfersz, c.kilobytes * 1024) << c.value;
    EXPECT_EQ(own.saw("Code(10079) Reason(0) Severity(4)"), c.reported) << c.value;
  }
  EXPECT_EQ(Directory::released, 6);
  EXPECT_EQ(Directory::startingPoint, "cn=DEMOCLIENT,dc=Client");
}

TEST_F(ExitSettingsTest, BlockingIsOneOnlyForTheTextOne) {
  EXPECT_EQ(read({{"blocking", "yes"}}).blocking, 0u);
  EXPECT_FALSE(trace.saw("blocking Def Value"));
  EXPECT_EQ(read({{"blocking", "1"}}).blocking, 1u);
  EXPECT_EQ(read({{"transfersz", "20"}}).blocking, 0u);
  EXPECT_TRUE(trace.saw("blocking Def Value = 0"));
  EXPECT_TRUE(reportedSeverity(4));
}

TEST_F(ExitSettingsTest, ABusinessElementKeepsTenMessages) {
  const ExitSettings s =
      read({{"etemessages", "500"}, {"inflightmessages", "7"}, {"retaininterval", "0"}}, 1);
  EXPECT_EQ(s.etemessages, 10u);
  EXPECT_EQ(s.inflightmessages, 10u);
  EXPECT_EQ(s.retaininterval, 0u);
  EXPECT_EQ(Directory::startingPoint, "cn=DEMOCLIENT,dc=BusinessElement");
  const ExitSettings client = read({{"etemessages", "500"}, {"inflightmessages", "-1"}});
  EXPECT_EQ(client.etemessages, 500u);
  EXPECT_EQ(client.inflightmessages, 1000u);
}

TEST_F(ExitSettingsTest, NoEntryGivesEveryDefaultWithAReport) {
  Directory::found = false;
  const ExitSettings s = read({});
  EXPECT_EQ(s.transfersz, 20u * 1024);
  EXPECT_EQ(s.alertsmax, 10u);
  EXPECT_EQ(s.retaininterval, 1800u);
  EXPECT_TRUE(trace.saw("No record found, defaults used for all values"));
  EXPECT_TRUE(reportedSeverity(2));
}

}  // namespace
}  // namespace hozspipe
