#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "pylxtra/pyl_trace.h"

PYL_TRACE_UNIT("PYLTEST");

namespace {

int32_t tracedIncrement(int32_t a, const char* b) {
  PYL_TRACE_FUNCTION("a=%d b=%s", a, b);
  PYL_TRACE_NOTE("note %d", a);
  if (a < 0) PYL_TRACE_ERROR("negative %d", a);
  return pylTrace.exit(a + 1, __LINE__);
}

void tracedWithoutResult() { PYL_TRACE_FUNCTION_NO_ARGS(); }

void collect(const char* line, void* context) {
  static_cast<std::vector<std::string>*>(context)->push_back(line);
}

// Sets SAQ_RAS1 (or unsets it), has the trace service and the switch read
// it again and opens this file's gate to a new decision.
void configureTrace(std::optional<std::string> value) {
  if (value)
    setenv("SAQ_RAS1", value->c_str(), 1);
  else
    unsetenv("SAQ_RAS1");
  RAS1_Reconfigure();
  pylOptRasCtrl.store(PYL_RAS_UNDECIDED);
  pylTraceGate_.store(PYL_RAS_UNDECIDED);
}

// Lines of the trace service without their time, process and place.
class TraceCapture : public ::testing::Test {
 protected:
  void SetUp() override { RAS1_SetSink(collect, &lines_); }
  void TearDown() override {
    RAS1_SetSink(nullptr, nullptr);
    configureTrace(std::nullopt);
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> result;
    for (const std::string& line : lines_) {
      const size_t colon = line.find(": ", line.find(']'));
      result.push_back(line.substr(colon == std::string::npos ? 0 : colon + 2));
    }
    return result;
  }
  std::vector<std::string> lines_;
};

struct SwitchCase {
  std::optional<std::string> value;
  uint32_t expected;
};

class PylInitOptRasCtrl : public TraceCapture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PylInitOptRasCtrl, DecidesFromSaqRas1) {
  configureTrace(GetParam().value);
  pylInitOptRasCtrl();
  EXPECT_EQ(pylOptRasCtrl.load(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, PylInitOptRasCtrl,
                         ::testing::Values(SwitchCase{std::nullopt, 0}, SwitchCase{"", 0},
                                           SwitchCase{" ALL", 0}, SwitchCase{"ALL", 1},
                                           SwitchCase{"NONE", 1}, SwitchCase{"x ", 1}));

TEST_F(TraceCapture, GateIsDecidedOnceFromTheSwitch) {
  configureTrace("ALL");
  std::atomic<uint32_t> gate{PYL_RAS_UNDECIDED};
  EXPECT_EQ(pyl::decideTraceGate(gate), PYL_RAS_ON);
  EXPECT_EQ(gate.load(), PYL_RAS_ON);

  unsetenv("SAQ_RAS1");
  pylInitOptRasCtrl();
  EXPECT_EQ(pylOptRasCtrl.load(), 0u);
  EXPECT_EQ(gate.load(), PYL_RAS_ON) << "a decided gate keeps its decision";
  std::atomic<uint32_t> laterGate{PYL_RAS_UNDECIDED};
  EXPECT_EQ(pyl::decideTraceGate(laterGate), 0u);
}

struct LevelCase {
  std::optional<std::string> saqRas1;
  std::vector<std::string> expected;
};

class TracedFunction : public TraceCapture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(TracedFunction, WritesTheLinesItsLevelAsksFor) {
  configureTrace(GetParam().saqRas1);
  EXPECT_EQ(tracedIncrement(1, "x"), 2);
  EXPECT_EQ(texts(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TracedFunction,
    ::testing::Values(LevelCase{std::nullopt, {}}, LevelCase{"NONE", {}}, LevelCase{"ERROR", {}},
                      LevelCase{"FLOW", {"Entry", "!!! - note 1", "Exit with 2"}},
                      LevelCase{"DETAIL",
                                {"Entry", "Args - a=1 b=x", "!!! - note 1", "Exit with 2"}},
                      LevelCase{"ALL", {"Entry", "Args - a=1 b=x", "!!! - note 1", "Exit with 2"}},
                      LevelCase{"trace_gate_test=FLOW", {"Entry", "!!! - note 1", "Exit with 2"}},
                      LevelCase{"other_unit=ALL", {}}));

TEST_F(TraceCapture, ErrorsAndExitWithoutValue) {
  configureTrace("FLOW");
  EXPECT_EQ(tracedIncrement(-5, "y"), -4);
  tracedWithoutResult();
  EXPECT_EQ(texts(), (std::vector<std::string>{"Entry", "!!! - note -5", "### Error - negative -5",
                                               "Exit with FFFFFFFC", "Entry", "Exit"}));
}

TEST_F(TraceCapture, SwitchOffCallsNoTraceService) {
  configureTrace("ALL");
  pylOptRasCtrl.store(0);
  pylTraceGate_.store(PYL_RAS_UNDECIDED);
  tracedIncrement(1, "x");
  EXPECT_TRUE(lines_.empty());
  EXPECT_EQ(pylTraceGate_.load(), 0u);
}

}  // namespace
