// A sender lets go of what its request kept once the request has ended: a
// connector that serves request after request holds nothing for the ones
// it answered.
#include <gtest/gtest.h>

#include <string>

#include "sender_fixture.h"
#include "wub_ft_client.h"
#include "wub_recovery.h"

namespace wub_test {
namespace {

constexpr const char* kReceiverService = "WUBSPEERSVC";
constexpr int kRequestFiles = 20;

struct EndCase {
  const char* name;
  int32_t firstFileStatus;  // what the receiver answers for the first file
  const char* returnCode;
};

const EndCase kEndCases[] = {
    {"AllFilesSent", WUB_Success, "WUB_Success"},
    {"FirstFileRefused", WUB_OutputFileExists, "WUB_OutputFileExists"},
};

class SenderFootprint : public SenderTest, public testing::WithParamInterface<EndCase> {
 protected:
  void SetUp() override {
    SenderTest::SetUp();
    // The shared trace keeps every line of every request.
    trace_.reset();
  }
  size_t keptFilelists() { return library_->last.load()->recovery()->filelistCheckpointCount(); }
};

TEST_P(SenderFootprint, AnAnsweredRequestKeepsNoCheckpointOfItsFileList) {
  const EndCase& c = GetParam();
  for (int i = 0; i < kRequestFiles; ++i) writeFile("in/f" + std::to_string(i) + ".bin", "data");
  const int32_t refused = c.firstFileStatus;
  receiver_->setPolicy([refused](uint16_t number, int) {
    return Answer{number == 0 ? refused : WUB_Success, false};
  });
  startConnector({{"SendPath", folder()}});
  for (int round = 1; round <= 2; ++round) {
    send(request({{"Source.Path", "in"}, {"Destination.BusinessService", kReceiverService}}));
    const std::string results = answer();
    EXPECT_NE(results.find(std::string("<ReturnCode>") + c.returnCode + "</ReturnCode>"),
              std::string::npos)
        << results.substr(0, 2000);
    ASSERT_TRUE(pollUntil([] { return WUB_FTClient::registeredCount() == 0; }));
    EXPECT_EQ(keptFilelists(), 0u) << "after request " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, SenderFootprint, testing::ValuesIn(kEndCases),
                         [](const testing::TestParamInfo<EndCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace wub_test
