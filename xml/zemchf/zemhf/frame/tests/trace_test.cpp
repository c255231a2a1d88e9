// The trace of the exported functions, collected from the trace service
// with every level on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "saq/ras1.h"
#include "testing/hf_test.h"

namespace {

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SAQ_RAS1", "ALL", 1);
    RAS1_Reconfigure();
    RAS1_SetSink(
        [](const char* line, void* lines) {
          static_cast<std::vector<std::string>*>(lines)->push_back(line);
        },
        &lines_);
  }
  void TearDown() override {
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }
  bool traced(const std::string& text) const {
    for (const std::string& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> lines_;
};

TEST_F(TraceTest, ArgumentsRecordsAndResults) {
  const zemhf_test::Closer message(zemhf_test::parseXml("<a><n>5</n></a>"));
  lines_.clear();
  const ZEMFLDOPT opt = zemhf_test::fieldOpt(2, ZEMFLDOPT_EXACT);
  int32_t value = 0;
  ASSERT_EQ(zemGetLong(message.get(), "n", &value, &opt, nullptr), 1);
  EXPECT_TRUE(traced("zemGetLong")) << lines_.size();
  EXPECT_TRUE(traced("fieldName=n"));
  EXPECT_TRUE(traced("opt"));
  EXPECT_TRUE(traced("Flow - *value(5)"));
  // The 16 bytes of a version-2 record: its signature word among them.
  EXPECT_TRUE(traced("4F464D45") || traced("4f464d45") || traced("4F 46 4D 45") ||
              traced("4f 46 4d 45"));
}

}  // namespace
