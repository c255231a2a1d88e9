// The printer's catch-all for definition kinds without a readable form:
// its trace lines, collected from the trace service's sink and compared
// whole after the service's head, and the internal error it raises.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "msg_printer.h"
#include "saq/ras1.h"
#include "vobutil/error.h"
#include "vobutil/return_codes.h"

namespace {

using Lines = std::vector<std::string>;

class PrinterTraceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }
  // From here on the trace runs at the levels the setting gives.
  void traceAt(const char* setting) {
    setenv("SAQ_RAS1", setting, 1);
    RAS1_Reconfigure();
    lines_.clear();
    RAS1_SetSink(
        [](const char* line, void* lines) {
          // "<date> <time>.<ms> [<pid>:<tid>] <file>:<line> " comes first.
          std::string text = line;
          const size_t place = text.find("] ");
          const size_t function = text.find(' ', place + 2);
          static_cast<Lines*>(lines)->push_back(text.substr(function + 1));
        },
        &lines_);
  }

  Lines lines_;
};

TEST_F(PrinterTraceTest, TheCatchAllTracesItsEntryAndRaisesTheInternalError) {
  struct Case {
    const char* setting;
    Lines lines;
  } cases[] = {
      {"ZEMTEST=FLOW", {"visitDef: Entry", "visitDef: Args - ", "visitDef: Exit"}},
      {"msg_printer=ALL", {"visitDef: Entry", "visitDef: Args - ", "visitDef: Exit"}},
      {"ZEMTEST=ERROR", {}},
      {"NONE", {}},
  };
  for (const Case& c : cases) {
    traceAt(c.setting);
    ZemTestPrinter printer(ZemDcRef<ZemDcRawField>(), nullptr);
    try {
      printer.visitDef(nullptr);
      ADD_FAILURE() << "no error raised";
    } catch (const VobErrorFull& error) {
      EXPECT_EQ(error.getReturnCode(), static_cast<uint32_t>(VOBRC_INTERNAL_ERROR));
      EXPECT_STREQ(error.getFunction(), "ZemTestPrinter::visitDef");
      EXPECT_STREQ(error.getReturnCodeName(), "VOBRC_INTERNAL_ERROR");
    }
    Lines own;
    for (const std::string& line : lines_)
      if (line.rfind("visitDef: ", 0) == 0) own.push_back(line);
    EXPECT_EQ(own, c.lines) << c.setting;
  }
}

}  // namespace
