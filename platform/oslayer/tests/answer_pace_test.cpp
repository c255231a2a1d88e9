// The plans a pace makes from the answers it was shown: none before it has
// learnt or for irregular answers; quick answers looked for from the start;
// slower ones slept for first, woken early by what a sleep ends late, and
// looked for through at most half their time; never longer than the bound.
#include "oslayer/answer_pace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using osl::AnswerPace;

constexpr int64_t kMostSpin = 250;

struct Case {
  const char* what;
  std::vector<int64_t> answers;  // shown in turn, the last `repeat` times more
  int repeat;
  bool looks;
  bool sleepsFirst;
};

void show(AnswerPace& pace, const Case& c) {
  for (int64_t answer : c.answers) pace.answered(answer);
  for (int i = 0; i < c.repeat; ++i) pace.answered(c.answers.back());
}

TEST(AnswerPace, PlansFromTheAnswersShown) {
  const Case cases[] = {
      {"nothing learnt yet", {20, 20}, 0, false, false},
      {"quick answers", {20}, 10, true, false},
      {"answers of 400 us", {400}, 10, true, true},
      {"answers of 5 ms", {5000}, 10, true, true},
      {"irregular answers", {20, 2000, 20, 2000, 20, 2000, 20, 2000, 20, 2000}, 0, false, false},
      {"an idle minute among quick answers", {20, 20, 20, 20, 60000000, 20}, 40, true, false},
  };
  for (const Case& c : cases) {
    AnswerPace pace(kMostSpin);
    show(pace, c);
    const AnswerPace::Plan plan = pace.plan();
    EXPECT_EQ(plan.spinUntil > 0, c.looks) << c.what;
    EXPECT_EQ(plan.sleepMicros > 0, c.sleepsFirst) << c.what;
    if (!c.looks) continue;
    const int64_t typical = pace.typicalMicros();
    // The look covers the typical answer, within a quarter of it either side.
    EXPECT_GE(plan.spinUntil, typical) << c.what;
    EXPECT_LE(plan.spinUntil, typical + typical / 4 + 1) << c.what;
    EXPECT_LE(plan.sleepMicros, typical) << c.what;
    // At most the bound, from the first sleep's end (or the start) on,
    // with the lateness of a first sleep not yet timed.
    EXPECT_LE(plan.spinUntil - plan.sleepMicros, kMostSpin + 100) << c.what;
  }
}

TEST(AnswerPace, ASleepThatEndsLateIsStartedEarlier) {
  AnswerPace punctual(kMostSpin), late(kMostSpin);
  for (AnswerPace* pace : {&punctual, &late})
    for (int i = 0; i < 10; ++i) pace->answered(1000);
  for (int i = 0; i < 10; ++i) {
    punctual.sleptLate(0);
    late.sleptLate(80);
  }
  ASSERT_GT(punctual.plan().sleepMicros, 0);
  EXPECT_EQ(punctual.plan().sleepMicros - late.plan().sleepMicros, 80);
  EXPECT_EQ(punctual.plan().spinUntil, late.plan().spinUntil);
}

TEST(AnswerPace, NoBoundNoLookAndAFixedPlanStays) {
  AnswerPace never(0);
  for (int i = 0; i < 10; ++i) never.answered(20);
  EXPECT_EQ(never.plan().spinUntil, 0);
  EXPECT_EQ(never.plan().sleepMicros, 0);

  AnswerPace fixed(AnswerPace::Plan{30, 70});
  for (int i = 0; i < 10; ++i) fixed.answered(5000);
  EXPECT_EQ(fixed.plan().sleepMicros, 30);
  EXPECT_EQ(fixed.plan().spinUntil, 70);
}

}  // namespace
