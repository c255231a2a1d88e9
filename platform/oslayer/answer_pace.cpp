#include "oslayer/answer_pace.h"

#include <algorithm>
#include <cstdlib>

namespace osl {
namespace {

// Answers whose spread is more than this share of their time are not
// worth looking for: the look would mostly run out or come too late.
constexpr int64_t kMostSpreadShare = 2;
// The looking covers the time around the typical answer, at most a
// quarter of that time to either side, so a wait answered as usual spends
// at most half of it looking.
constexpr int64_t kMostWindowShare = 4;
// A first sleep shorter than this is not worth its system call.
constexpr int64_t kShortestSleepMicros = 10;
// A sleep ends late by the kernel's timer slack and the wake-up; the plan
// wakes this much earlier again, for the spread of that lateness.
constexpr int64_t kWakeMarginMicros = 5;
// Until a sleep was timed: Linux's default timer slack and a wake-up.
constexpr int64_t kFirstLateGuessMicros = 60;
// A wait far longer than any look (a reader idle for seconds) counts as
// this long: the pace soon learns again once answers come quickly. A
// wait that ran out so long teaches nothing (ranOut).
constexpr int64_t kLongestSampleShare = 16;

int64_t load(const std::atomic<int64_t>& value) { return value.load(std::memory_order_relaxed); }

// Kept in nanoseconds, so that smoothing in steps of an eighth loses
// nothing of answers that take a few microseconds.
constexpr int64_t kNanos = 1000;

}  // namespace

AnswerPace::Plan AnswerPace::plan(bool withinBudget) const {
  if (isFixed_) return fixed_;
  const int64_t typical = load(typical_) / kNanos;
  const int64_t spread = load(spread_) / kNanos;
  if (mostSpin_ <= 0 || seen_.load(std::memory_order_relaxed) < kLearningAnswers || typical <= 0 ||
      spread * kMostSpreadShare > typical)
    return {};
  int64_t half = std::min({2 * spread + 1, typical / kMostWindowShare, mostSpin_ / 2});
  const int64_t work = withinBudget ? load(work_) : -1;
  if (work >= 0) {
    // Work and look at most half of work and wait, whenever the answer
    // comes: most looking for the least waiting is an answer at the
    // window's end, work + 2 half + margin <= (work + typical + half) / 2.
    half = std::min(half, (typical - work / kNanos - 2 * kWakeMarginMicros) / 3);
    if (half < 1) return {};
  }
  Plan plan;
  plan.spinUntil = typical + half;
  const int64_t late = load(late_);
  const int64_t sleep =
      typical - half - (late < 0 ? kFirstLateGuessMicros : late / kNanos) - kWakeMarginMicros;
  plan.sleepMicros = sleep >= kShortestSleepMicros ? sleep : 0;
  if (plan.sleepMicros == 0) {
    // Looking from the start takes the whole wait: past any budget.
    if (work >= 0) return {};
    plan.spinUntil = std::min(plan.spinUntil, mostSpin_);
  }
  return plan;
}

void AnswerPace::answered(int64_t micros) {
  const int64_t sample = sampleOf(micros);
  const int64_t typical = load(typical_);
  if (typical < 0) {
    typical_.store(sample, std::memory_order_relaxed);
    spread_.store(sample / 2, std::memory_order_relaxed);
  } else {
    const int64_t error = sample - typical;
    const int64_t spread = load(spread_);
    typical_.store(typical + error / 8, std::memory_order_relaxed);
    spread_.store(spread + (std::abs(error) - spread) / 4, std::memory_order_relaxed);
  }
  if (seen_.load(std::memory_order_relaxed) < kLearningAnswers)
    seen_.fetch_add(1, std::memory_order_relaxed);
}

void AnswerPace::ranOut(int64_t limitMicros, int64_t micros) {
  if (limitMicros <= longestSampleMicros()) {
    answered(micros);
    return;
  }
  typical_.store(-1, std::memory_order_relaxed);
  spread_.store(0, std::memory_order_relaxed);
  seen_.store(0, std::memory_order_relaxed);
}

void AnswerPace::awoke(int64_t micros) {
  const int64_t late = load(late_);
  answered(late < 0 ? micros : std::max<int64_t>(micros - late / kNanos, 0));
}

void AnswerPace::worked(int64_t micros) {
  const int64_t sample = sampleOf(micros);
  const int64_t work = load(work_);
  work_.store(work < 0 ? sample : work + (sample - work) / 8, std::memory_order_relaxed);
}

void AnswerPace::sleptLate(int64_t micros) {
  const int64_t late = load(late_);
  const int64_t sample = std::clamp<int64_t>(micros, 0, std::max<int64_t>(mostSpin_, 1)) * kNanos;
  late_.store(late < 0 ? sample : late + (sample - late) / 4, std::memory_order_relaxed);
}

int64_t AnswerPace::typicalMicros() const {
  const int64_t typical = load(typical_);
  return typical < 0 ? -1 : typical / kNanos;
}
int64_t AnswerPace::spreadMicros() const { return load(spread_) / kNanos; }
int64_t AnswerPace::workMicros() const {
  const int64_t work = load(work_);
  return work < 0 ? -1 : work / kNanos;
}

int64_t AnswerPace::longestSampleMicros() const {
  return std::max<int64_t>(mostSpin_, 1) * kLongestSampleShare;
}

int64_t AnswerPace::sampleOf(int64_t micros) const {
  return std::clamp<int64_t>(micros, 0, longestSampleMicros()) * kNanos;
}

}  // namespace osl
