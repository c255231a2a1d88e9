// When the answer a waiter waits for is due, learnt from the answers that
// came before. A waiter that sleeps in the kernel is woken some tens of
// microseconds late, and one that looks without sleeping burns its CPU for
// the whole wait; so a wait sleeps until shortly before its answer is due,
// looks without sleeping through the time the answer usually comes, and
// sleeps again after. Answers that come irregularly (an idle reader's next
// message) or before any were seen get no looking at all: nothing spins
// while no answer is due. A waiter that also says how long it worked
// before each wait gets looks within a budget: its work and its look
// together at most half of the work and the wait, so a process that waits
// keeps half its time off the CPU; one whose work alone fills half sleeps.
#pragma once

#include <atomic>
#include <cstdint>

#include "oslayer_export.h"

namespace osl {

class OSLAYER_EXPORT AnswerPace {
 public:
  // Answers seen before a wait looks without sleeping.
  static constexpr uint32_t kLearningAnswers = 4;

  // Times from the start of the wait, in microseconds.
  struct Plan {
    int64_t sleepMicros = 0;  // sleep first, unless the answer comes; 0 none
    int64_t spinUntil = 0;    // then look without sleeping until then; 0 none
  };

  // `mostSpinMicros`: the longest a wait looks without sleeping.
  explicit AnswerPace(int64_t mostSpinMicros) : mostSpin_(mostSpinMicros) {}
  // A pace that always plans `fixed`, whatever the answers: for a wait
  // whose answer time is known beforehand.
  explicit AnswerPace(Plan fixed) : mostSpin_(fixed.spinUntil), fixed_(fixed), isFixed_(true) {}
  AnswerPace(const AnswerPace&) = delete;
  AnswerPace& operator=(const AnswerPace&) = delete;

  // `withinBudget` false: the looks ignore the work taught, for a waiter
  // whose CPU stays within its share without the budget.
  Plan plan(bool withinBudget = true) const;
  // The wait's answer came `micros` after it began (or the wait ran out
  // then without one).
  void answered(int64_t micros);
  // The wait, limited to `limitMicros`, ran out `micros` after it began
  // with no answer. One whose limit is far longer than any look (an idle
  // queue) says nothing of when answers come: the pace forgets and learns
  // afresh from the next answers, so an idle waiter sleeps once per wait.
  void ranOut(int64_t limitMicros, int64_t micros);
  // The answer woke a sleep of the wait `micros` after it began: it came
  // about as much earlier as a sleep ends late. Taught as such, a pace
  // whose sleeps run into the answers plans them shorter, not longer.
  void awoke(int64_t micros);
  // A first sleep of the plan ended `micros` after its time.
  void sleptLate(int64_t micros);
  // The waiter worked `micros` between its previous wait's end and this
  // wait's start. Until told, its looks have no budget.
  void worked(int64_t micros);

  // The learnt time an answer takes and its spread; -1 before any.
  int64_t typicalMicros() const;
  int64_t spreadMicros() const;
  // The learnt work before a wait; -1 before any.
  int64_t workMicros() const;

 private:
  // A time shown, bounded as a sample, in nanoseconds.
  int64_t sampleOf(int64_t micros) const;
  int64_t longestSampleMicros() const;

  const int64_t mostSpin_;
  const Plan fixed_{};
  const bool isFixed_ = false;
  // Smoothed as TCP smooths round trips. Relaxed: the waiters of one
  // connection that share a pace may lose a sample, no more.
  std::atomic<int64_t> typical_{-1};
  std::atomic<int64_t> spread_{0};
  std::atomic<int64_t> late_{-1};
  std::atomic<int64_t> work_{-1};
  std::atomic<uint32_t> seen_{0};
};

}  // namespace osl
