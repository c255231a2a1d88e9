/*
 * Drives the process-wide exception object with faked core errors and faked sleeps, and checks
 * what it returns, prints, traces, logs and waits. failWith makes the following fetches see one
 * return code; vela() then maps it to retry, suppress, end or abort. Sleeps are recorded in
 * milliseconds, so a test of a fifty-day rate finishes at once. As the object outlives each test,
 * TearDown puts back its connector and error source along with the sleep. Many cases name no
 * connector, and then reports write no text, which keeps those cases to the decision itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/tests/model_fixture.h"
#include "oslayer/clock.h"
#include "oslayer/event_log_file.h"
#include "vela_test/poll_within.h"
#include "vela_test/trace_capture.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_fwk_report.h"
#include "yixshr/yix_restart_pause.h"

namespace {

// Remembers the counts it hands out.
class RecordingCounter : public yixExceptionCounter {
 public:
  // retryPause calls this as a virtual, so counts holds one entry for each pause asked for as well
  // as for each direct call.
  int getExceptionCount(const char* text, uint32_t length) override {
    counts.push_back(yixExceptionCounter::getExceptionCount(text, length));
    return counts.back();
  }
  std::vector<int> counts;
};

class ExceptTest : public ::testing::Test {
 protected:
  // The process sleep goes through this hook, which notes the milliseconds and returns at once.
  // One long pause may call it more than once.
  void SetUp() override {
    osl::setSleepForTesting([this](uint32_t ms) { sleeps_.push_back(ms); });
  }
  // The hook captures this fixture, so it must be gone before the fixture is; a connector left
  // named would make later tests print reports they expect to be empty.
  void TearDown() override {
    except().setConnector(nullptr, nullptr, false, nullptr);
    osl::setSleepForTesting({});
    except().setErrorSourceForTesting({});
  }
  static yixExcept& except() { return yixExcept::instance(); }

  // The messaging core's last error as a main result with this code.
  void failWith(uint32_t rc) {
    // rc is captured by value because the source is called after failWith has returned. It gives
    // the same error on each fetch, so a loop of vela() calls sees a failure that repeats.
    except().setErrorSourceForTesting([rc](PYLERRINFO_1* info) {
      info->Status = PYLERRSTAT_MAIN;
      info->Main.LastCompCode = 2;
      info->Main.LastReturnCode = rc;
      return true;
    });
  }

  std::vector<uint32_t> sleeps_;
  osl::testing::EventLogFile log_{"yixfw320_except"};
};

struct CodeCase {
  uint32_t code;
  uint32_t number;
};

class XlateCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(XlateCodeTest, FrameworkCodeSelectsItsMessage) {
  EXPECT_EQ(GetParam().number, yixExcept::xlateCode(GetParam().code));
}

// Numbers differ from codes by no fixed step: 0x8000000C gives 0x8000000D, 0x8000000F gives
// 0x80000011, and 0x40000052 gives 0x00000034, its top bits gone. The three codes ending in F
// share 0x80000011, which 0x12345678 also gets; 0xA0000064 and 0x20000001, with bit 0x20000000
// set, pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Pairs, XlateCodeTest,
    ::testing::Values(CodeCase{0x8000000C, 0x8000000D}, CodeCase{0x4000000E, 0x4000000F},
                      CodeCase{0x8000000F, 0x80000011}, CodeCase{0x0000000F, 0x80000011},
                      CodeCase{0x4000000F, 0x80000011}, CodeCase{0xA0000064, 0xA0000064},
                      CodeCase{0x20000001, 0x20000001}, CodeCase{0x80000001, 0x80000001},
                      CodeCase{0x40000052, 0x00000034}, CodeCase{0x80000044, 0x8000004C},
                      CodeCase{0x80000066, 0x80000058}, CodeCase{0x12345678, 0x80000011}));

// Two ways to have no error: the source itself says none, or it succeeds but its Status lacks the
// main-result bit. Both must stop before the report.
TEST_F(ExceptTest, NoLastErrorAbortsWithoutReport) {
  except().setErrorSourceForTesting([](PYLERRINFO_1*) { return false; });
  testing::internal::CaptureStdout();
  EXPECT_EQ(-3, except().vela(0, "Get", 3, 0, nullptr, nullptr, nullptr));
  except().setErrorSourceForTesting([](PYLERRINFO_1* info) {
    info->Status = 0;
    return true;
  });
  EXPECT_EQ(-3, except().vela(0, "Get", 3, 0, nullptr, nullptr, nullptr));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

// The lines of the trace that hold one of the texts, in order.
std::vector<std::string> tracedTexts(const vela_test::TraceCapture& capture,
                                     const std::vector<std::string>& texts) {
  // A line that holds two of the texts adds two entries, and the order within one line is that of
  // texts.
  std::vector<std::string> found;
  for (const std::string& line : capture.lines())
    for (const std::string& text : texts)
      if (line.find(text) != std::string::npos) found.push_back(text);
  return found;
}

// These five repeat the literals in vela() word for word; a changed trace line there must be
// changed here too, or the decision cases fail.
constexpr const char* kSuppressed = "Invalid Vela Message has been suppressed";
constexpr const char* kRetried =
    "Con-Cnfg, Inv-Msg or Tran-setup retcode from EAR retry and ret OK";
constexpr const char* kInvalidRc = "YIXRC_INVALID_VELA_RC from EAR - abort";
constexpr const char* kAborted = "Cnfg, Int-vela, Tran, qu unavail retcode from EAR - abort";
constexpr const char* kUnexpected = "Unexpected return code from EAR";

struct DecisionCase {
  uint32_t rc;
  int result;
  std::vector<std::string> traced;
};

class VelaDecisionTest : public ExceptTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(VelaDecisionTest, ReturnCodeDecidesRetryOrAbort) {
  failWith(GetParam().rc);
  const vela_test::TraceCapture capture;
  EXPECT_EQ(GetParam().result, except().vela(0, nullptr, 0, 0, nullptr, nullptr, nullptr));
  EXPECT_TRUE(sleeps_.empty());
  EXPECT_EQ(GetParam().traced,
            tracedTexts(capture, {kSuppressed, kRetried, kInvalidRc, kAborted, kUnexpected}));
}

// 0x80000007 returns before any decision is traced. 0x8000000b writes two lines because its case
// falls through to the abort. 0x80000020 has no case of its own and takes the default.
INSTANTIATE_TEST_SUITE_P(Codes, VelaDecisionTest,
                         // 0x1a is also the messaging core's 26, which stands for 0x80000006.
                         ::testing::Values(DecisionCase{0x80000007, -5, {}},
                                           DecisionCase{0x0000001a, 0, {kRetried}},
                                           DecisionCase{0x8000000c, 0, {kSuppressed}},
                                           DecisionCase{0x80000002, 0, {kRetried}},
                                           DecisionCase{0x80000009, 0, {kRetried}},
                                           DecisionCase{0x8000000b, -3, {kInvalidRc, kAborted}},
                                           DecisionCase{0x80000001, -3, {kAborted}},
                                           DecisionCase{0x8000000a, -3, {kAborted}},
                                           DecisionCase{0x80000020, -3, {kUnexpected}}));

// The trace prints codes in decimal: 2147483660 is 0x8000000C and 2147483661 is 0x8000000D.
TEST(XlateCodeTraceTest, TracesTheCodeAndItsNumber) {
  const vela_test::TraceCapture capture;
  yixExcept::xlateCode(0x8000000C);
  yixExcept::xlateCode(0xA0000064);
  EXPECT_EQ((std::vector<std::string>{"Exception code: in = [2147483660], out = [2147483661]",
                                      "Exception code: in = [2684354660], out = [2684354660]"}),
            tracedTexts(capture, {"Exception code: in = [2147483660], out = [2147483661]",
                                  "Exception code: in = [2684354660], out = [2684354660]"}));
}

// The first rate covers RetryCount attempts: counts 1 and 2 sleep 1000 ms each, count 3 moves to
// RetryRate2 and sleeps 5000.
TEST_F(ExceptTest, RepeatedRetryableErrorCountsUpThroughTheRetryWait) {
  auto connector = yix_test::connector();
  auto& dispatcher = yix_test::dispatcher(*connector, "D1");
  auto& server = yix_test::server(dispatcher, "S1");
  yix_test::errorOptions(server, {{"RetryRate1", "1"}, {"RetryCount", "2"}, {"RetryRate2", "5"}});
  RecordingCounter component;
  failWith(0x80000003);
  testing::internal::CaptureStdout();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(0, except().vela(0, "VelaGet", 7, 0, nullptr, &component, &server));
  // No connector is named yet: the report writes no text.
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_EQ((std::vector<int>{1, 2, 3}), component.counts);
  EXPECT_EQ((std::vector<uint32_t>{1000, 1000, 5000}), sleeps_);
  // The report's empty text is not passed to SetStatusText, so the status stays as it was.
  EXPECT_EQ(std::string(""), static_cast<const char*>(server.GetStatusText()));
  // The direct call carries on the same run, as the fourth failure; another text starts again at
  // 1.
  EXPECT_EQ(4, component.getExceptionCount("VelaGet", 7));
  EXPECT_EQ(1, component.getExceptionCount("VelaPut", 7));
}

// A worker tries again right after the report: an element without error
// options still has it wait, the default 10 s, and never try again at once.
TEST_F(ExceptTest, ARetryOfAnElementWithoutErrorOptionsWaitsTheDefault) {
  auto connector = yix_test::connector();
  auto& dispatcher = yix_test::dispatcher(*connector, "D1");
  auto& server = yix_test::server(dispatcher, "S1");
  RecordingCounter component;
  failWith(0x80000009);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(0, except().vela(0, "VelaGet", 7, 0, nullptr, &component, &server));
  EXPECT_EQ((std::vector<int>{1, 2}), component.counts);
  EXPECT_EQ((std::vector<uint32_t>{10000, 10000}), sleeps_);
}

// A rate of some fifty days passes the sleep's 32-bit milliseconds: the
// wait is slept whole, in parts, not cut to what is left past 2^32 ms.
TEST_F(ExceptTest, ARetryRateBeyondTheSleepsRangeIsSleptWhole) {
  auto connector = yix_test::connector();
  auto& dispatcher = yix_test::dispatcher(*connector, "D1");
  auto& server = yix_test::server(dispatcher, "S1");
  // 4294968 s are 4294968000 ms, 705 more than UINT32_MAX, so one full sleep and one of 705 ms are
  // due. Kept in 32 bits, the pause would shrink to 704 ms.
  yix_test::errorOptions(server, {{"RetryRate1", "4294968"}});
  RecordingCounter worker;
  failWith(0x80000003);
  // Both ways to the process sleep are tried: null has prepareRetry build its own waiter, &worker
  // is a plain counter.
  for (yixExceptionCounter* component :
       {static_cast<yixExceptionCounter*>(nullptr), static_cast<yixExceptionCounter*>(&worker)}) {
    sleeps_.clear();
    EXPECT_EQ(0, except().vela(0, "VelaGet", 7, 0, nullptr, component, &server));
    EXPECT_EQ((std::vector<uint32_t>{UINT32_MAX, 705}), sleeps_);
  }
}

// A caller that counts no attempts (the manager's dialogue) waits only
// what its element's options ask, their first rate, and through its own
// wait, never the process sleep.
struct OptionsRetryCase {
  const char* name;
  // Of the element's error options; it has none when empty.
  std::vector<std::pair<const char*, const char*>> options;
  std::vector<int64_t> waits;  // ms, one a report asked for
};

// GoogleTest finds this by its name when it prints a parameter; without it a failing case is shown
// as raw bytes.
void PrintTo(const OptionsRetryCase& c, std::ostream* os) { *os << c.name; }

class OptionsRetryTest : public ExceptTest,
                         public ::testing::WithParamInterface<OptionsRetryCase> {};

TEST_P(OptionsRetryTest, WaitsTheFirstRateOfConfiguredOptionsThroughTheCallersWait) {
  auto connector = yix_test::connectorWithOptions(GetParam().options);
  std::vector<int64_t> waits;
  yixOptionsRetry retry([&waits](std::chrono::milliseconds pause) {
    waits.push_back(pause.count());
    return true;
  });
  failWith(0x80000003);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(0, except().vela(0, "MgrReceiveRequest", 17, 0, nullptr, &retry, connector.get()));
  // RetryCount 1 would have a counting waiter reach the 7 s rate at the second failure. All three
  // reports wait 2000 ms, which shows that this waiter asks for attempt 1 each time.
  EXPECT_EQ(GetParam().waits, waits);
  EXPECT_TRUE(sleeps_.empty());
}

// WithoutOptions expects no call of the wait at all: the zero pause stops prepareRetry before it.
// A rate of -5 is raised to the least rate of 1 s, just as 0 is.
INSTANTIATE_TEST_SUITE_P(
    Elements, OptionsRetryTest,
    ::testing::Values(
        OptionsRetryCase{"WithOptions",
                         {{"RetryRate1", "2"}, {"RetryCount", "1"}, {"RetryRate2", "7"}},
                         {2000, 2000, 2000}},
        OptionsRetryCase{"WithoutOptions", {}, {}},
        // A rate of 0 still waits a second: the failed call is not tried
        // again at once, in a loop.
        OptionsRetryCase{"RateZero", {{"RetryRate1", "0"}}, {1000, 1000, 1000}},
        OptionsRetryCase{"NegativeRate", {{"RetryRate1", "-5"}}, {1000, 1000, 1000}}),
    [](const testing::TestParamInfo<OptionsRetryCase>& info) { return info.param.name; });

// The manager's retry of a failed control call waits an hour here; a stop
// signal raised during it ends the report at once.
TEST_F(ExceptTest, AStopRaisedDuringTheRetryWaitOfTheControlDialogueEndsIt) {
  auto connector = yix_test::connector();
  yix_test::errorOptions(*connector, {{"RetryRate1", "3600"}});
  bool stopRequest = false;
  std::atomic<bool> waiting{false};
  // waiting is set before the pause starts, so the stop may arrive just before or during it;
  // either way yixWaitOutPause has to notice it.
  yixOptionsRetry retry([&](std::chrono::milliseconds pause) {
    waiting = true;
    return yixWaitOutPause(pause, &stopRequest);
  });
  failWith(0x80000004);
  auto report = std::async(std::launch::async, [&] {
    return except().vela(0, "MgrCommit", 9, 0, nullptr, &retry, connector.get());
  });
  ASSERT_TRUE(vela_test::within(std::chrono::seconds(60), [&] { return waiting.load(); }));
  // An atomic store, as the main program's signal handler makes, since the waiting thread reads a
  // plain bool.
  __atomic_store_n(&stopRequest, true, __ATOMIC_RELEASE);
  // 60 s is far below the 3600 s rate, so a wait that ran on would be seen as not ready.
  ASSERT_EQ(std::future_status::ready, report.wait_for(std::chrono::seconds(60)));
  EXPECT_EQ(0, report.get());
  EXPECT_TRUE(sleeps_.empty());
}

TEST_F(ExceptTest, EventIsEchoedOnceAndBecomesTheStatusTextWithoutAWait) {
  auto connector = yix_test::connector();
  auto& dispatcher = yix_test::dispatcher(*connector, "D1");
  yix_test::errorOptions(dispatcher, {{"RetryRate1", "3"}});
  except().setConnector("TestCon", "", false, nullptr);
  testing::internal::CaptureStdout();
  // The null name keeps prepareRetry from waiting although RetryRate1 is 3, and the zero handle
  // makes this a plain event.
  except().retry(0, nullptr, 0, 0x0000000D, "started", nullptr, nullptr, nullptr, nullptr,
                 &dispatcher);
  std::string echoed = testing::internal::GetCapturedStdout();
  ASSERT_FALSE(echoed.empty());
  EXPECT_EQ(echoed.find('\n'), echoed.size() - 1);
  EXPECT_NE(std::string::npos, echoed.find("started"));
  EXPECT_EQ(echoed.substr(0, echoed.size() - 1),
            std::string(static_cast<const char*>(dispatcher.GetStatusText())));
  EXPECT_TRUE(sleeps_.empty());
  EXPECT_NE(std::string::npos, log_.lines().find("0x0000000E"));
}

TEST_F(ExceptTest, FrameworkReportsReachTheEventLog) {
  except().setConnector("TestCon", "", false, nullptr);
  testing::internal::CaptureStdout();
  yixfwk::reportFrameworkError(0x8000000C, "Can not alloc memory");
  std::string echoed = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, echoed.find("Can not alloc memory"));
  EXPECT_NE(std::string::npos, log_.lines().find("TestCon Error,0x8000000D"));
}

// Reports with several inserts, rendered as the event log and standard
// output show them: each insert in its own place.
struct RenderedCase {
  uint32_t code;
  std::vector<const char*> inserts;
  const char* text;
};

void PrintTo(const RenderedCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class RenderedReportTest : public ExceptTest, public ::testing::WithParamInterface<RenderedCase> {};

TEST_P(RenderedReportTest, EveryInsertTakesItsPlace) {
  const RenderedCase& c = GetParam();
  except().setConnector("TestCon", "", false, nullptr);
  testing::internal::CaptureStdout();
  std::vector<const char*> at(c.inserts);
  // Padding to four with null makes at[0] to at[3] valid for cases with two or three inserts.
  at.resize(4, nullptr);
  yixfwk::reportFrameworkError(c.code, at[0], at[1], at[2], at[3]);
  const std::string echoed = testing::internal::GetCapturedStdout();
  // An exact match, so a missing, doubled or swapped insert fails; the log line carries more
  // around the text and is searched instead.
  EXPECT_EQ(echoed, std::string(c.text) + "\n");
  EXPECT_NE(std::string::npos, log_.lines().find(c.text)) << log_.lines();
}

INSTANTIATE_TEST_SUITE_P(
    Inserts, RenderedReportTest,
    ::testing::Values(
        RenderedCase{
            0x17, {"Server", "S"}, "The Connector Framework Server S has suspended operations."},
        RenderedCase{0x19,
                     {"Shell/PlugIn", "FTRP"},
                     "The Connector Framework Shell/PlugIn FTRP has exited."},
        RenderedCase{0x4E, {"P", "0", "12"}, "P accepted 0 messages and rejected 12 messages."},
        RenderedCase{0x80000044,
                     {"server", "S"},
                     "The Framework server S has no Vela Configuration specification."}));

// The text the control dialogue prints names the real result, not the
// record's own signature read as one.
TEST_F(ExceptTest, FormattedLastErrorNamesTheMainResult) {
  struct Case {
    uint32_t rc;
    const char* name;
  };
  // 30, 73 and 10 are the core's own return codes, and the compact format must show each by its
  // name.
  for (const Case& c : {Case{30, "PYLRC_Q_DELETED"}, Case{73, "PYLRC_WAIT_CANCELLED"},
                        Case{10, "PYLRC_INVALID_HANDLE"}}) {
    failWith(c.rc);
    const std::string text = except().formatLastVelaError(VELA_ERROR_ERROR_COMPACT, 256);
    EXPECT_NE(std::string::npos, text.find(c.name)) << text;
    EXPECT_EQ(std::string::npos, text.find("PYLRC_INVALID_CONTEXT")) << text;
    EXPECT_EQ(0u, text.find("Error(")) << text;
  }
  // The limit counts the terminator, so 16 leaves 15 characters.
  EXPECT_EQ(15u, except().formatLastVelaError(VELA_ERROR_ERROR_COMPACT, 16).size());
  except().setErrorSourceForTesting([](PYLERRINFO_1*) { return false; });
  EXPECT_EQ("", except().formatLastVelaError(VELA_ERROR_ERROR_COMPACT, 256));
}

TEST_F(ExceptTest, CoreErrorTextStopsBeforeTheModule) {
  // Built by hand because recordVelaErrorData takes a finished record; the lengths count no
  // terminator, 13 for queue_get.cpp.
  PYLERRINFO_1 error{};
  error.Signature = PYLERRINFO_SIGNATURE;
  error.Version = 1;
  error.Status = PYLERRSTAT_MAIN | PYLERRSTAT_SUB;
  for (PYLSUBERRINFO_1* part : {&error.Main, &error.Sub}) {
    part->Signature = PYLSUBERRINFO_SIGNATURE;
    part->Version = 1;
    part->LastCompCode = 2;
    part->LastModule = "queue_get.cpp";
    part->LastModuleLen = 13;
    part->LastLineNum = 12;
  }
  error.Main.LastReturnCode = 20;
  error.Main.Data = "main";
  error.Main.DataLen = 4;
  error.Sub.LastReturnCode = 42;
  error.Sub.Data = "sub";
  error.Sub.DataLen = 3;
  const vela_test::TraceCapture capture;
  except().recordVelaErrorData(error);
  std::string text = except().getVelaErrorText();
  // The trace has the whole texts, the module included.
  std::vector<std::string> traced;
  // "Error[" is also found in "SubError[", so this picks up both lines; the check on traced[0]
  // below tells them apart.
  for (const std::string& line : capture.lines())
    if (line.find("Error[") != std::string::npos) traced.push_back(line);
  ASSERT_EQ(2u, traced.size());
  EXPECT_NE(std::string::npos, traced[0].find("Error[")) << traced[0];
  EXPECT_EQ(std::string::npos, traced[0].find("SubError[")) << traced[0];
  EXPECT_NE(std::string::npos, traced[0].find("main")) << traced[0];
  EXPECT_NE(std::string::npos, traced[0].find("queue_get")) << traced[0];
  EXPECT_NE(std::string::npos, traced[1].find("SubError[")) << traced[1];
  EXPECT_NE(std::string::npos, traced[1].find("sub")) << traced[1];
  EXPECT_EQ(0u, text.find(" Vela "));
  EXPECT_EQ(std::string::npos, text.find("Module"));
  EXPECT_EQ(std::string::npos, text.find("queue_get"));
  size_t sub = text.find(" SubError ");
  ASSERT_NE(std::string::npos, sub);
  EXPECT_NE(std::string::npos, text.find("main"));
  // The search is case-sensitive and starts at the second part, so it finds the data "sub" and not
  // the word SubError.
  EXPECT_NE(std::string::npos, text.find("sub", sub));
}

TEST_F(ExceptTest, JettisonWithoutConnectorReportsNothing) {
  testing::internal::CaptureStdout();
  // Both overloads are tried: one gets a name and uses a fixed number, the other gets a code to
  // translate. With connector_ empty the report call gets a null connector name, answers 0 and
  // leaves the buffer empty.
  EXPECT_EQ(0, except().jettison(0, nullptr, nullptr, "", 0, "TID", 3, nullptr, "lost"));
  EXPECT_EQ(0, except().jettison(0, nullptr, nullptr, "", 0, 0x8000000C, "a", nullptr, nullptr,
                                 nullptr, nullptr, nullptr));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

}  // namespace
