// The trace lines of the handle operations, collected from the trace
// service with every level on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "saq/ras1.h"
#include "testing/typed_message.h"

namespace {

using zemphf_test::u8;

// Collects trace lines in memory, so that a test can search them after calling an operation.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SAQ_RAS1", "ALL", 1);
    RAS1_Reconfigure();
    // The sink is a plain function pointer, so the lambda captures nothing and gets the vector
    // through the void pointer.
    RAS1_SetSink(
        [](const char* line, void* lines) {
          static_cast<std::vector<std::string>*>(lines)->push_back(line);
        },
        &lines_);
  }
  void TearDown() override {
    // The sink must go before lines_ is destroyed, or later trace lines would be written to a dead
    // vector.
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }
  // Whether a line of the function holds the text.
  bool traced(const char* function, const std::string& text) const {
    // Both texts must be in the same line; a match spread over two lines does not count.
    for (const std::string& line : lines_)
      if (line.find(function) != std::string::npos && line.find(text) != std::string::npos)
        return true;
    return false;
  }

  std::vector<std::string> lines_;
};

TEST_F(TraceTest, ArgumentsResultsAndRanges) {
  const zemphf_test::Handle msg = zemphf_test::typedMessage();
  EXPECT_TRUE(traced("ZemMhMsgImpl::ZemMhMsgImpl", "The message is an XML one."));
  const ZemField list = msg.getField(u8("list"));
  EXPECT_TRUE(list.isArray());
  EXPECT_TRUE(traced("ZemField::isArray", "Return - 1"));
  list.getValueLenRange();
  EXPECT_TRUE(traced("ZemField::getValueLenRange", "Return - ZemRange(0:4294967295)"));
  const ZemField i32 = msg.getField(u8("i32"));
  i32.set(42);
  // The leading bracket closes the this(...) item, so the value must come right after the handle.
  EXPECT_TRUE(traced("ZemField::set(int)", ") val(42) "));
  EXPECT_TRUE(traced("ZemField::set(int)", "Args - this("));
  int value = 0;
  i32.get(value);
  EXPECT_TRUE(traced("ZemField::get(int)", "Flow - val(42) "));
  msg.getField(u8("dt")).set(ZemDateEx(2012, 5, 15));
  EXPECT_TRUE(traced("ZemField::set(ZemDateEx)", "val(ZemDateEx(DATE: 2012/5/15)) "));
  ZemDuration duration;
  duration.setNegative(true);
  // 2500 microseconds appear twice in the line below: as 2 whole milliseconds and as the full 2500
  // microseconds.
  duration.setMicroseconds(2500);
  msg.getField(u8("dur")).set(duration);
  EXPECT_TRUE(traced("ZemField::set(ZemDuration)", "ZemDuration(N-0-0-0-0-0-0-2-2500)"));
}

}  // namespace
