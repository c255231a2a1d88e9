// The plans a pace makes from the answers it was shown: none before it has
// learnt or for irregular answers; quick answers looked for from the start;
// slower ones slept for first, woken early by what a sleep ends late, and
// looked for through at most half their time; never longer than the bound;
// and, for a waiter that says how long it works between waits, looks that
// keep its work and look within half of its work and wait.
#include "oslayer/answer_pace.h"

#include <gtest/gtest.h>

#include <thread>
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

// Waits that run out on an idle queue are no answers: a pace that learnt
// quick answers plans nothing after long ones, learns again from the next
// answers, and takes short run-outs as answers.
TEST(AnswerPace, LongWaitsThatRanOutAreForgotten) {
  AnswerPace pace(kMostSpin);
  for (int i = 0; i < 10; ++i) pace.answered(20);
  ASSERT_GT(pace.plan().spinUntil, 0);
  for (int i = 0; i < 40; ++i) pace.ranOut(250000, 250000);
  EXPECT_EQ(pace.plan().spinUntil, 0);
  EXPECT_EQ(pace.plan().sleepMicros, 0);
  EXPECT_EQ(pace.typicalMicros(), -1);
  for (uint32_t i = 0; i < AnswerPace::kLearningAnswers; ++i) pace.answered(20);
  EXPECT_GT(pace.plan().spinUntil, 0);
  for (int i = 0; i < 40; ++i) pace.ranOut(400, 400);
  EXPECT_NEAR(pace.typicalMicros(), 400, 20);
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

TEST(AnswerPace, AnAnswerThatWokeASleepCameAWakeUpEarlier) {
  AnswerPace untimed(kMostSpin), timed(kMostSpin);
  for (int i = 0; i < 10; ++i) timed.sleptLate(60);
  for (int i = 0; i < 60; ++i) {
    untimed.awoke(400);
    timed.awoke(400);
  }
  EXPECT_EQ(untimed.typicalMicros(), 400) << "no sleep timed yet";
  EXPECT_EQ(timed.typicalMicros(), 340);
  // Its first sleep ends before the answer, for a look to find it.
  ASSERT_GT(timed.plan().spinUntil, 0);
  EXPECT_LT(timed.plan().sleepMicros + 60, 340);
  for (int i = 0; i < 60; ++i) timed.awoke(30);
  EXPECT_EQ(timed.typicalMicros(), 0) << "woken sooner than a sleep ends late";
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

// A pace whose answers take `answerMicros` and whose sleeps end
// `lateMicros` late.
void teach(AnswerPace& pace, int64_t answerMicros, int64_t lateMicros) {
  for (int i = 0; i < 20; ++i) {
    pace.answered(answerMicros);
    pace.sleptLate(lateMicros);
  }
}

// The plan keeps the work before the wait and the look, from the late
// wake to the window's end, within half of work and wait, for an answer
// as late as the window's end (the most looking for the least waiting),
// and covers the typical answer.
void expectWithinBudget(const AnswerPace& pace, int64_t lateMicros, const char* what) {
  const AnswerPace::Plan plan = pace.plan();
  if (plan.spinUntil == 0) return;
  const int64_t typical = pace.typicalMicros(), work = pace.workMicros();
  ASSERT_GE(work, 0) << what;
  EXPECT_GT(plan.sleepMicros, 0) << what << ": a look from the start takes the whole wait";
  EXPECT_LE(work + (plan.spinUntil - plan.sleepMicros - lateMicros), (work + plan.spinUntil) / 2)
      << what;
  // An answer as usual: within half too.
  EXPECT_LE(work + (typical - plan.sleepMicros - lateMicros), (work + typical) / 2) << what;
  EXPECT_GE(plan.spinUntil, typical) << what;
  EXPECT_LT(plan.sleepMicros, typical) << what;
}

TEST(AnswerPace, LooksWithinTheBudgetTheWorkLeaves) {
  struct BudgetCase {
    const char* what;
    int64_t answer;  // µs
    int64_t work;    // µs, shown before every wait
    int64_t late;    // µs a sleep ends late
    bool looks;
  };
  const BudgetCase cases[] = {
      {"work that leaves room", 400, 20, 0, true},
      {"no work at all", 400, 0, 0, true},
      {"work that leaves room, sleeps that end late", 400, 20, 60, true},
      {"work that leaves little room", 400, 360, 0, true},
      {"work that fills half", 400, 400, 0, false},
      {"work beyond the answer", 400, 1500, 0, false},
      {"quick answers, punctual sleeps", 20, 0, 0, true},
      {"quick answers, a look from the start (sleeps end too late)", 20, 0, 60, false},
      {"a slow answer after short work", 5000, 10, 0, true},
  };
  for (const BudgetCase& c : cases) {
    AnswerPace pace(kMostSpin);
    teach(pace, c.answer, c.late);
    for (int i = 0; i < 20; ++i) pace.worked(c.work);
    EXPECT_EQ(pace.plan().spinUntil > 0, c.looks) << c.what;
    expectWithinBudget(pace, c.late, c.what);
  }
}

TEST(AnswerPace, WorkThatGrowsNarrowsTheLookUntilItSleeps) {
  AnswerPace pace(kMostSpin);
  teach(pace, 300, 0);
  const AnswerPace::Plan unbounded = pace.plan();
  ASSERT_GT(unbounded.spinUntil, 0);
  int64_t window = unbounded.spinUntil - unbounded.sleepMicros;
  bool looked = false;
  for (int64_t work = 0; work <= 400; work += 10) {
    for (int i = 0; i < 40; ++i) pace.worked(work);
    const AnswerPace::Plan plan = pace.plan();
    const int64_t now = plan.spinUntil == 0 ? 0 : plan.spinUntil - plan.sleepMicros;
    EXPECT_LE(now, window) << "work " << work;
    expectWithinBudget(pace, 0, "growing work");
    looked = looked || now > 0;
    window = now;
  }
  EXPECT_TRUE(looked);
  EXPECT_EQ(window, 0) << "work of 400 µs before answers of 300 µs";
  EXPECT_EQ(pace.plan().sleepMicros, 0);
  // Outside the budget the work taught is not looked at.
  EXPECT_EQ(pace.plan(false).spinUntil, unbounded.spinUntil);
  EXPECT_EQ(pace.plan(false).sleepMicros, unbounded.sleepMicros);
  // The work shrinks again: the look comes back.
  for (int i = 0; i < 80; ++i) pace.worked(20);
  EXPECT_GT(pace.plan().spinUntil, 0);
  expectWithinBudget(pace, 0, "shrunk work");
}

TEST(AnswerPace, WaitersOfOneConnectionShareItsPace) {
  AnswerPace pace(kMostSpin);
  std::vector<std::thread> waiters;
  for (int t = 0; t < 4; ++t)
    waiters.emplace_back([&pace] {
      for (int i = 0; i < 5000; ++i) {
        pace.worked(20);
        const AnswerPace::Plan plan = pace.plan();
        EXPECT_LE(plan.sleepMicros, 400);
        pace.answered(400);
        pace.sleptLate(0);
      }
    });
  for (std::thread& waiter : waiters) waiter.join();
  // A sample lost between two waiters is the same as the one kept.
  EXPECT_NEAR(pace.typicalMicros(), 400, 20);
  EXPECT_EQ(pace.workMicros(), 20);
  EXPECT_GT(pace.plan().spinUntil, 0);
  expectWithinBudget(pace, 0, "shared");
}

}  // namespace
