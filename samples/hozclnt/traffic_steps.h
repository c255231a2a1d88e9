// The traffic client's per-message decisions, apart from the API calls so
// that each can be checked on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hozclnt {

// A value within [low, high] from one draw of rand() (0..RAND_MAX), in
// 64-bit arithmetic so that wide ranges cannot overflow.
int32_t pickInRange(int32_t low, int32_t high, int64_t draw);

// One step of a size or wait ramp: the new value, and whether it has gone
// past the ramp's end (a positive step above it, a negative one below). The
// sum is taken in 64 bits, so a step from near the 32-bit edge ends the ramp
// rather than wrapping to the other sign.
struct RampStep {
  int32_t value = 0;
  bool ended = false;
};
RampStep stepRamp(int32_t current, int32_t step, int32_t end);

// Where the message stands in its set of messages sharing one theme.
struct SetPosition {
  int32_t setSize = 1;
  int32_t position = 1;  // counts down from the set size
  bool first = true;     // only used when the set size is 0
};

// The theme bits of the next message's put options, given the option word
// so far; moves the position on. The last message of a counted run closes
// its theme, so that a short last set is closed too.
uint32_t applyThemeBits(uint32_t options, SetPosition& set, bool lastOfRun);

// The text a message begins with. The number counts every message of the
// run, which passes 32 bits in a long run at a high rate.
std::string messageText(int64_t number, uint32_t seconds, uint32_t millis, const SetPosition& set,
                        int32_t positionInSet);

// Reads "number:seconds.millis:" from a response's first `length` bytes;
// false when a separator is missing.
bool readSendTime(const char* text, size_t length, uint32_t* seconds, uint32_t* millis);

// Milliseconds from a response's send time to now, in 64 bits; -1 when the
// send time is later than now (the wall clock stepped back since, or the
// stamp is none this client wrote), which gives no service time.
int64_t serviceMillis(uint32_t nowSeconds, uint32_t nowMillis, uint32_t sentSeconds,
                      uint32_t sentMillis);

// The run's time from its start to its last activity, in 64 bits: the
// millisecond clock is 32-bit and wraps after about 49 days. Each look at
// the clock adds its distance from the look before, so the clock must be
// looked at (tick) more often than that, as every turn of the run does (a
// wait is at most 2^31 milliseconds), activity or not.
class ActivitySpan {
 public:
  explicit ActivitySpan(uint32_t start) : clock_(start), last_(start) {}
  void tick(uint32_t now) {
    elapsed_ += static_cast<uint32_t>(now - clock_);
    clock_ = now;
  }
  void note(uint32_t now) {
    tick(now);
    last_ = now;
    spanned_ = elapsed_;
  }
  // The clock at the last activity.
  uint32_t last() const { return last_; }
  int64_t spanned() const { return spanned_; }

 private:
  uint32_t clock_;
  uint32_t last_;
  int64_t elapsed_ = 0;
  int64_t spanned_ = 0;
};

// count * 1000000 / millis split into whole units and thousandths.
struct Rate {
  int64_t whole = 0;
  int64_t thousandths = 0;
};
Rate messagesPerSecond(int64_t count, int64_t millis);

// The summary's line of sent sizes over `count` messages. The total is
// written whole: a long run, or a few large messages, pass 32 bits.
std::string sentSizesLine(int64_t minSize, int64_t maxSize, int64_t sumSize, int64_t count);

// The summary's lines of message counts and of service times over
// `responses` timed responses; the counts are 64-bit for the same reason.
std::string countsLine(int64_t transactions, int64_t total);
std::string serviceTimesLine(int64_t minService, int64_t sumService, int64_t maxService,
                             int64_t responses);

}  // namespace hozclnt
