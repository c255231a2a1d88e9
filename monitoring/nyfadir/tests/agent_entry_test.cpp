/*
 * Calls the agent's entry functions directly, without a process, to check the host name form and
 * the answer given to automation commands.
 */
#include <gtest/gtest.h>

#include <string>

#include "agentfw/automation_capsule.h"
#include "commands/command_result_text.h"
#include "entry/nyf_agent.h"

namespace nyf {
namespace {

TEST(NyfEntry, TheFrameworkHostNameIsUpperCaseAndCutAtTheDot) {
  struct Case {
    const char* host;
    std::string name;
  } const cases[] = {
      {"Node1.example", "NODE1"},
      {"myhost", "MYHOST"},
      {"", ""},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    char out[64];
    FrameworkHostName(c.host, out, sizeof out);
    EXPECT_EQ(out, c.name) << (c.host ? c.host : "(null)");
  }
  // 100 letters into 64 bytes leave 63 and the terminator.
  const std::string longName(100, 'a');
  char out[64];
  FrameworkHostName(longName.c_str(), out, sizeof out);
  EXPECT_EQ(out, std::string(63, 'A'));
}

// Said in the words of the messaging agent's table, which both agents'
// answers take theirs from.
TEST(NyfEntry, EveryAutomationCommandGetsResultOne) {
  for (const char* command : {"YF -start -n X", "YF", "",
                              "YF "
                              "anything at all"}) {
    TavoAutomationCapsule capsule(command, nullptr, 0);
    // The callback returns 0 even though the command is refused; the refusal travels in the
    // capsule as result 1 with its text.
    EXPECT_EQ(YFCommandCallback(&capsule), 0);
    EXPECT_EQ(capsule.Results(), 1) << command;
    EXPECT_EQ(capsule.ResultText(), "the directory-server agent carries out no commands");
    EXPECT_STREQ(juq::CommandResultText(1), capsule.ResultText().c_str());
  }
  EXPECT_STREQ(juq::CommandResultText(10), "not enough resources to carry out the command");
  // A command of 401 words must still be answered with result 1, and not with the resource
  // shortage of result 10.
  std::string many = "YF";
  for (int i = 0; i < 400; ++i) many += " w";
  TavoAutomationCapsule capsule(many, nullptr, 0);
  EXPECT_EQ(YFCommandCallback(&capsule), 0);
  EXPECT_EQ(capsule.Results(), 1);
}

}  // namespace
}  // namespace nyf
