// The printer's catch-all for definition kinds without a readable form:
// its trace lines, collected from the trace service's sink and compared
// whole after the service's head, and the internal error it raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msg_printer.h"
#include "vela_test/trace_sink.h"
#include "vobutil/error.h"
#include "vobutil/return_codes.h"

namespace {

using PrinterTraceTest = vela_test::TraceSinkTest;
using Lines = PrinterTraceTest::Lines;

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
    EXPECT_EQ(of("visitDef"), c.lines) << c.setting;
  }
}

}  // namespace
