// The form against the registered COM server over the embedded queue
// manager, the directory exit reading the sample configuration with the
// exception element TestElementEMS: what each action writes, and what
// stays on the queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ems_form_fixture.h"
#include "exception_messages.h"
#include "vela_test/peer_processes.h"

namespace pylxsems {
namespace {

TEST_F(EmsFormTest, AnEmptyElementNameDisablesStart) {
  form.SetElementName("");
  EXPECT_FALSE(form.State().startEnabled);
  // Start is called although it is disabled: the form itself has to refuse, and without writing a
  // line.
  form.Start();
  EXPECT_TRUE(lines.empty());
  form.SetElementName("T");
  EXPECT_TRUE(form.State().startEnabled);
}

TEST_F(EmsFormTest, DisplayOfAnEmptyQueue) {
  // The second run shows that a finished DISPLAY can be started again with the same output;
  // without the clear its lines would follow the first run's.
  for (int run = 0; run < 2; ++run) {
    lines.clear();
    form.Start();
    // No action is selected first, so this also pins DISPLAY as the form's default. The lists are
    // compared whole: an extra or reordered line fails.
    const std::vector<std::string> want = {"Initializing EMS Server as TestElementEMS",
                                           "Action is DISPLAY",
                                           "",
                                           "Vela Exception Message Display",
                                           kSep,
                                           "",
                                           "No more messages"};
    EXPECT_EQ(lines, want) << form.Output();
    const FormState& state = form.State();
    EXPECT_TRUE(state.startEnabled && state.nameEnabled && state.actionEnabled);
    EXPECT_FALSE(state.stopEnabled || state.timerEnabled);
  }
}

TEST_F(EmsFormTest, DisplayReportsAnExceptionAndLeavesItOnTheQueue) {
  sample_test::sendException(9);
  ASSERT_EQ(displayed(), 1u) << form.Output();
  for (const char* line : {"  Exception Information :", "      Application Name : DEMOCLIENT",
                           "      Call Type : TERMINATE", "    User Data : 55534552",
                           "  Message Information :", "  Theme Information :"})
    EXPECT_TRUE(wrote(line)) << line << "\n" << form.Output();
  // Had the first DISPLAY removed the message, this second count would be 0.
  EXPECT_EQ(displayed(), 1u) << "browsed, not taken";
}

TEST_F(EmsFormTest, ReturnStopsAtTheRetryLimitAndKeepsTheMessage) {
  HPYL client = sample_test::openClient();
  // The number is the retry count the message arrives with: 5 is refused here, while 4 in the next
  // test still goes back, counted up to 5.
  sample_test::sendFailedGet(client, 5);
  startReturn();
  // Start only enables the timer; the test plays the timer itself, so nothing waits for the clock.
  form.Tick();
  EXPECT_TRUE(wrote("ERROR:")) << form.Output();
  EXPECT_TRUE(wrote("Retry count exceeded maximum")) << form.Output();
  EXPECT_FALSE(form.State().timerEnabled);
  EXPECT_FALSE(form.State().stopEnabled);
  // This follows the checks on RETURN's output because displayed() clears the lines and switches
  // the action.
  EXPECT_EQ(displayed(), 1u) << form.Output();
  pylTerminate(&client);
}

TEST_F(EmsFormTest, ReturnSendsAFailedGetBackToTheFailingElement) {
  HPYL client = sample_test::openClient();
  const std::string id = sample_test::sendFailedGet(client, 4);
  startReturn();
  form.Tick();
  EXPECT_TRUE(form.State().timerEnabled) << form.Output();
  EXPECT_TRUE(wrote("Message received. Processing ...")) << form.Output();
  EXPECT_TRUE(wrote("Rebuilding the theme ...")) << form.Output();
  bool named = false;
  // The queue's name ends the line and is not fixed here, so a match at position 0 replaces the
  // whole-line comparison of wrote().
  for (const std::string& line : lines)
    named = named ||
            line.rfind("Returning message to the application DEMOCLIENT on the queue ", 0) == 0;
  EXPECT_TRUE(named) << form.Output();
  sample_test::ThemeView replyTheme;
  const auto reply = sample_test::nextResponse(client, &replyTheme);
  ASSERT_TRUE(reply) << form.Output();
  // The explicit length makes the reply's size part of the check: exactly 23 bytes, with no
  // terminator or padding.
  EXPECT_EQ(*reply, std::string("MESSAGE-MODIFIED-BY-EMS", 23));
  // The answer counts one more retry on the message's own theme.
  EXPECT_EQ(replyTheme.retries, 5);
  EXPECT_EQ(replyTheme.id, id);
  // A successful return leaves the timer enabled, so RETURN is stopped before displayed() selects
  // and starts DISPLAY.
  form.Stop();
  EXPECT_EQ(displayed(), 0u) << "taken with its answer";
  pylTerminate(&client);
}

TEST_F(EmsFormTest, AMessageWithNoWayBackEndsReturnAndStaysOnTheQueue) {
  // Terminate is neither a put nor a get: no route leads back.
  sample_test::sendException(9);
  startReturn();
  form.Tick();
  EXPECT_TRUE(wrote("ERROR:")) << form.Output();
  EXPECT_TRUE(wrote("No routes in the workflow")) << form.Output();
  // The error ends the polling, so the same message is not tried again at the next tick.
  EXPECT_FALSE(form.State().timerEnabled);
  EXPECT_EQ(displayed(), 1u) << form.Output();
}

}  // namespace
}  // namespace pylxsems

namespace pylxsems {
namespace {

// The console front end: each input line an event, the output box on
// standard output.
TEST_F(EmsFormTest, TheConsoleTakesEventsLineByLine) {
  vela_test::PeerProcesses peers(folder);
  // A bare name empties the element name, so the first start is refused; the second name enables
  // it again and DISPLAY runs.
  const std::string script =
      "printf 'name\\nstart\\nname TestElementEMS\\nstart\\nquit\\n' | " + std::string(PYLXSEMS);
  const pid_t pid = peers.start("console", {"/bin/sh", "-c", script});
  // A shell pipeline ends with the status of its last command, here the console.
  EXPECT_EQ(peers.finish(pid), 0);
  const std::string output = peers.output("console");
  for (const char* part : {"Start is disabled\n", "Initializing EMS Server as TestElementEMS\n",
                           "Action is DISPLAY\n", "\nNo more messages\n"})
    EXPECT_NE(output.find(part), std::string::npos) << part << "\n" << output;
}

}  // namespace
}  // namespace pylxsems
