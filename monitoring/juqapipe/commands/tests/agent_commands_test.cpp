// The command lines the agent accepts, against a recording model.
#include "commands/agent_commands.h"
#include "commands/command_result_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "agentfw/automation_capsule.h"
#include "hozbase/time_value.h"
#include "recording_model.h"
#include "settings/global_info.h"

namespace {

int runLine(std::vector<std::string> words) {
  words.insert(words.begin(), "juqapipe");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return juq::AgentCommandHandler(static_cast<int>(words.size()), argv.data());
}

class AgentCommands : public ::testing::Test {
 protected:
  void SetUp() override { juq::Global().beList = &model; }
  void TearDown() override { juq::Global().beList = nullptr; }
  juq_test::RecordingModel model;
};

TEST_F(AgentCommands, Table) {
  struct Case {
    std::vector<std::string> words;
    int result;
    const char* call;  // the model call made, or null
  } cases[] = {
      {{}, 20, nullptr},
      {{"-start"}, 21, nullptr},
      {{"-START", "-n", "X"}, 20, nullptr},
      {{"-start", "-n", "X"}, 0, "start X"},
      {{"-start", "-n", "Q1", "-q"}, 0, "start queue Q1"},
      {{"-start", "-stop", "-n", "X"}, 0, "stop X"},
      {{"-s", "xyz", "-n", "X"}, 20, nullptr},
      {{"-cost", "-n", "X"}, 62, nullptr},
      {{"-cost", "-n", "X", "-v", "abc"}, 63, nullptr},
      {{"-cost", "-n", "X", "-v", "0"}, 0, "cost 4 0"},
      {{"-cost", "-n", "X", "-v", "-5"}, 0, "cost 4 -5"},
      {{"-cost", "-n", "X", "-v", " 7x"}, 0, "cost 4 7"},
      {{"-cost", "-n", "X", "-v", "2147483647"}, 0, "cost 4 2147483647"},
      {{"-cost", "-n", "X", "-v", "-2147483648"}, 0, "cost 4 -2147483648"},
      {{"-cost", "-n", "X", "-v", "2147483648"}, 63, nullptr},
      {{"-cost", "-n", "X", "-v", "99999999999"}, 63, nullptr},
      {{"-cost", "-n", "X", "-v", "-2147483649"}, 63, nullptr},
      {{"-cost", "-n", "X", "-i", "-r"}, 0, "cost 1 0"},
      {{"-cost", "-n", "X", "-d"}, 0, "cost 2 0"},
      {{"-cost", "-n", "X", "-r"}, 0, "cost 3 0"},
      {{"-avail", "-n", "X"}, 0, "avail 1 X"},
      {{"-unavail", "-n", "Q", "-q"}, 0, "avail queue 2 Q"},
      {{"-trace", "-n", "X", "-e"}, 51, nullptr},
      {{"-trace", "-n", "X", "-m", "10"}, 50, nullptr},
      {{"-trace", "-n", "X", "-e", "-i", "-m", "5"}, 0, "ete X style=2 number=5 period=0"},
      {{"-trace", "-n", "X", "-i", "-p", "60", "-q"}, 0, "inflight X style=16 number=0 period=60"},
      {{"-trace", "-n", "X", "-e", "-m", "4294967295"}, 0, "ete X style=2 number=4294967295"},
      {{"-trace", "-n", "X", "-e", "-m", "-1"}, 51, nullptr},
      {{"-trace", "-n", "X", "-e", "-m", "4294967296"}, 51, nullptr},
      {{"-trace", "-n", "X", "-i", "-m", "5", "-p", "-60"}, 51, nullptr},
      {{"-trace", "-n", "X", "-i", "-p", "99999999999"}, 51, nullptr},
      {{"-start", "-n", "X", "file", "-n", "Y"}, 0, "start X"},
  };
  for (const Case& c : cases) {
    model.calls.clear();
    const std::string line = c.words.empty() ? "(none)" : c.words[0];
    EXPECT_EQ(runLine(c.words), c.result) << line;
    if (c.call) {
      ASSERT_EQ(model.calls.size(), 1u) << line;
      EXPECT_EQ(model.calls[0].rfind(c.call, 0), 0u) << model.calls[0];
    } else {
      EXPECT_TRUE(model.calls.empty()) << line;
    }
  }
}

// A trace period ends that many seconds from now, or at the last second a
// time value holds when the sum passes it: never at a wrapped time already
// past, which would end the trace at its first message.
TEST_F(AgentCommands, ATracePeriodEndsAheadOfNow) {
  hoz::TimeValue now;
  hoz::GetTimeNow(&now);
  const struct {
    std::string period;
    uint32_t end;  // 0: now plus the period
  } cases[] = {{"60", 0},
               {"86400", 0},
               {"4294967295", UINT32_MAX - 1},
               {std::to_string(UINT32_MAX - now.seconds), UINT32_MAX - 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(runLine({"-trace", "-n", "X", "-e", "-p", c.period}), 0) << c.period;
    const uint32_t end = model.lastTrace.EndTime.seconds;
    if (c.end != 0) {
      EXPECT_EQ(end, c.end) << c.period;
    } else {
      EXPECT_GE(end, now.seconds + std::stoul(c.period)) << c.period;
      EXPECT_LE(end, now.seconds + std::stoul(c.period) + 60) << c.period;
    }
  }
}

TEST_F(AgentCommands, ModelResultsPassThroughTheCapsule) {
  model.results["MISSING"] = 40;
  struct Case {
    const char* text;
    int result;
  } cases[] = {{"UQ -start -n MISSING", 40},
               {"UQ -frobnicate", 20},
               {"UQ", 20},
               {"", 20},
               {"UQ -stop -n OK", 0}};
  for (const Case& c : cases) {
    TavoAutomationCapsule capsule(c.text, nullptr, 0);
    EXPECT_EQ(juq::UQCommandCallback(&capsule), 0);
    EXPECT_EQ(capsule.Results(), c.result) << c.text;
    EXPECT_EQ(capsule.Message(),
              "TYPE=ATR;ATTR=JUQCOMND.RESULT;ENUM=" + std::to_string(c.result) + ";~");
    EXPECT_EQ(capsule.ResultText(), juq::CommandResultText(c.result)) << c.text;
  }
}

// Every result a command gives has words of its own.
TEST(CommandResultText, EveryResultOfTheCommandsIsSaidInWords) {
  const std::string unknown = juq::CommandResultText(-12345);
  EXPECT_EQ(std::string(juq::CommandResultText(0)), "done");
  for (int result : {10, 20, 21, 40, 50, 51, 52,  53,  62,  63,  80,  81,
                     82, 83, 84, 85, 94, 95, 100, 101, 102, 103, 104, 105})
    EXPECT_NE(juq::CommandResultText(result), unknown) << result;
}

// A text of more words than the vector holds is refused whole: cut short,
// its last command word would be lost and an earlier one carried out.
TEST_F(AgentCommands, ACommandOfMoreWordsThanFitIsRefusedNotCut) {
  const auto text = [](int words, const char* last) {
    std::string line = "UQ -start -n X";
    for (int i = 4; i < words; ++i) line += " -e";
    return line + " " + last;
  };
  const struct {
    std::string text;
    int result;
    const char* call;  // the model call made, or null
  } cases[] = {{text(253, "-stop"), 0, "stop X"},
               {text(254, "-stop"), 20, nullptr},
               {text(400, "-stop"), 20, nullptr},
               {"UQ  " + std::string(4000, ' ') + "-stop -n X   ", 0, "stop X"}};
  for (const auto& c : cases) {
    model.calls.clear();
    TavoAutomationCapsule capsule(c.text, nullptr, 0);
    EXPECT_EQ(juq::UQCommandCallback(&capsule), 0);
    EXPECT_EQ(capsule.Results(), c.result) << c.text.size();
    if (c.call) {
      ASSERT_EQ(model.calls.size(), 1u);
      EXPECT_EQ(model.calls[0], c.call);
    } else {
      EXPECT_TRUE(model.calls.empty()) << model.calls[0];
      EXPECT_EQ(capsule.ResultText(), "the command has more than 253 words");
    }
  }
}

TEST(AgentCommandsWithoutModel, NoElementIsKnown) {
  EXPECT_EQ(runLine({"-start", "-n", "X"}), juq::kCmdNameNotFound);
}

}  // namespace
