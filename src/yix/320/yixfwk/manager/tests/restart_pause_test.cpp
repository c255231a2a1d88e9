/*
 * Feeds sequences of run lengths to RestartPause and compares the pause it gives after each.
 */
#include "manager/restart_pause.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using std::chrono::milliseconds;

struct Step {
  milliseconds run;
  milliseconds pause;
};

// Runs in order and the pause each one's restart waits.
void expectPauses(const std::vector<Step>& steps) {
  // One object serves the whole sequence, since each pause depends on the runs before it.
  yixfwk::RestartPause pauses;
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(pauses.after(steps[i].run).count(), steps[i].pause.count()) << "run " << i;
}

// Must stay below kLastingRun, or the sequences below lose their short runs.
const milliseconds kShort{200};
const milliseconds kLasting = yixfwk::RestartPause::kLastingRun;

// The pause after 32000 ms would double to 64000 and is cut to 60000, where it stays.
TEST(RestartPause, ShortRunsWaitLongerEachTimeUpToTheLongest) {
  expectPauses({{kShort, milliseconds{0}},
                {kShort, milliseconds{1000}},
                {kShort, milliseconds{2000}},
                {kShort, milliseconds{4000}},
                {kShort, milliseconds{8000}},
                {kShort, milliseconds{16000}},
                {kShort, milliseconds{32000}},
                {kShort, milliseconds{60000}},
                {kShort, milliseconds{60000}}});
}

// The limit itself counts as lasting; one millisecond less is still short and gets the next
// doubled pause, here 2000 after 1000.
TEST(RestartPause, ALastingRunRestartsAtOnceAndStartsThePausesAgain) {
  expectPauses({{kShort, milliseconds{0}},
                {kShort, milliseconds{1000}},
                {kShort, milliseconds{2000}},
                {kLasting, milliseconds{0}},
                {kShort, milliseconds{1000}},
                {kLasting - milliseconds{1}, milliseconds{2000}},
                {kLasting * 10, milliseconds{0}},
                {kLasting, milliseconds{0}}});
}

}  // namespace
