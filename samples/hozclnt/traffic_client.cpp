// The traffic client: drives requests, datagrams or a mix to one service
// through the messaging function API and measures each response's service
// time from the send time its text carries.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hozbase/time_value.h"
#include "oslayer/futex_word.h"
#include "pyl/pyl.h"
#include "traffic_settings.h"
#include "traffic_steps.h"

namespace hozclnt {
namespace {

constexpr uint32_t kResponseOptions = 0x48128;
constexpr uint32_t kFlushOptions = 0x481A0;
constexpr uint32_t kPollBit = 0x40;
constexpr uint32_t kPutInitial = 0x40000000;
constexpr uint32_t kDatagram = 0x200;
constexpr uint32_t kNoSync = 0x400;
constexpr int32_t kNotifyType = 4;
constexpr int32_t kMaxTag = 65535;

// Lowered by the loop and cleared by the interrupt handler.
std::atomic<int32_t> remaining{-1};
static_assert(std::atomic<int32_t>::is_always_lock_free);
static_assert(sizeof remaining == sizeof(uint32_t));

// The count's word, for the futex a datagram's wait sleeps on.
uint32_t* remainingWord() { return reinterpret_cast<uint32_t*>(&remaining); }

extern "C" void onInterrupt(int) {
  static const char note[] = "Interrupt received\n";
  ssize_t ignored = write(STDERR_FILENO, note, sizeof note - 1);
  (void)ignored;
  remaining.store(0);
  // A futex wake is a plain system call, safe in a handler.
  osl::futexWake(remainingWord(), INT_MAX);
}

// Sleeps `millis` unless the remaining count becomes 0 first: one sleep in
// the kernel, which the interrupt handler ends, rather than a wake-up a
// second to look at the count.
void sleepUnlessInterrupted(uint32_t millis) {
  const uint32_t deadline = hoz::ElapsedMilliseconds() + millis;
  for (;;) {
    const int32_t seen = remaining.load();
    const uint32_t now = hoz::ElapsedMilliseconds();
    if (seen == 0 || static_cast<int32_t>(deadline - now) <= 0) return;
    osl::futexWait(remainingWord(), static_cast<uint32_t>(seen), deadline - now);
  }
}

// Stands in for the message box: the text, then a line from the console.
void pauseWith(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  char line[8];
  if (!std::fgets(line, sizeof line, stdin)) return;
}

// The client's gets take effect at once: with no sync record the library
// would take them under a unit of work that nothing commits.
PYLSYNC* noUnitOfWork() {
  static PYLSYNC sync{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_NONE};
  return &sync;
}

PYLMSG freshMessage() {
  PYLMSG m;
  std::memset(&m, 0, sizeof m);
  m.Signature = PYLMSG_SIGNATURE;
  m.Version = 3;
  m.Priority = m.Persistence = m.Format = m.Feedback = m.Expiry = m.CodePage = m.Encoding = -2;
  m.BackoutCount = -1;
  return m;
}

class TrafficRun {
 public:
  explicit TrafficRun(const TrafficSettings& s) : s_(s) {
    set_.setSize = s.setSize;
    set_.position = s.setSize;
    currentSize_ = s.minSize;
    currentWait_ = s.minWait;
  }

  int run();

 private:
  [[noreturn]] void fail(const char* prefix);
  void prepareGetOptions(PYLGETOPT& options, uint32_t bits) const;
  void flush();
  bool nextSize();
  void sendOne();
  void waitAfter(bool datagram);
  void collect(uint32_t waitMillis, bool untilAnswered);
  void takeResponse(PYLMSG& response, HTHEME responseTheme);
  void alert(const char* text);
  void checkTimeout();
  void summary();

  const TrafficSettings& s_;
  HPYL handle_ = 0;
  HTHEME theme_ = 0;
  PYLGETOPT responseOptions_{};
  SetPosition set_;
  int32_t currentSize_ = 0;
  int32_t currentWait_ = 0;
  // Counts of a run, which a long one at a high rate takes past 32 bits.
  int64_t number_ = 0;
  int32_t atSize_ = -1;
  int64_t transactions_ = 0, total_ = 0, responses_ = 0;
  // Every response taken, timed or not: what ends the last wait.
  int64_t answers_ = 0;
  int64_t minService_ = 999999, maxService_ = 0, sumService_ = 0;
  int64_t minSize_ = 999999, maxSize_ = 0, sumSize_ = 0;
  ActivitySpan activity_{0};
  uint32_t periodStart_ = 0;
  int64_t inPeriod_ = 0;
  bool datagram_ = false;
};

void TrafficRun::fail(const char* prefix) {
  PYLERROR error;
  std::memset(&error, 0, sizeof error);
  pylGetLastError(&error);
  std::string text = prefix;
  char part[800];
  for (auto [label, result] : {std::pair{"\n\nPrimary Result: ", &error.Main},
                               std::pair{"\n\nSub Result: ", &error.Sub}}) {
    text += label;
    part[0] = '\0';
    uint32_t room = static_cast<uint32_t>(
        std::max<size_t>(1, std::min(sizeof part, 800 - std::min<size_t>(text.size(), 799))));
    pylFormatError(result, VELA_ERROR_ERROR_FULL, part, &room);
    text += part;
  }
  if (text.size() > 799) text.resize(799);
  std::fprintf(stderr, "%s\n", text.c_str());
  if (s_.pause) pauseWith(text.c_str());
  pylTerminate(&handle_);
  std::exit(1);
}

uint32_t lastReturnCode() {
  PYLERROR error;
  std::memset(&error, 0, sizeof error);
  pylGetLastError(&error);
  return error.Main.ReturnCode;
}

void TrafficRun::prepareGetOptions(PYLGETOPT& o, uint32_t bits) const {
  std::memset(&o, 0, sizeof o);
  o.Signature = PYLGETOPT_SIGNATURE;
  o.Version = 3;
  o.ReceiveOptions = bits;
  o.WaitLen = -2;
  std::snprintf(o.APIProfile, sizeof o.APIProfile, "%s", s_.getProfile.c_str());
  if (s_.hasMsgId) {
    std::memcpy(o.MsgId, s_.msgId, sizeof o.MsgId);
    o.ReceiveOptions |= 0x1;
  }
}

// Drops responses left over from earlier runs.
void TrafficRun::flush() {
  PYLGETOPT options;
  prepareGetOptions(options, kFlushOptions);
  for (;;) {
    PYLMSG message = freshMessage();
    // The library wants a place for the theme of any-theme gets, though
    // the close option ends it at once.
    HTHEME dropped = 0;
    const int32_t got = pylGetResponse(handle_, &message, &options, noUnitOfWork(), &dropped);
    if (!got && lastReturnCode() != PYLRC_NO_MSG_AVAILABLE) fail("Flush: ");
    if (message.MsgBuffer.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(handle_, &message.MsgBuffer);
    if (!got) return;
  }
}

// The size ramp's step; false when the ramp has ended.
bool TrafficRun::nextSize() {
  if (!s_.sizeRamp) {
    currentSize_ = pickInRange(s_.minSize, s_.maxSize, std::rand());
    return true;
  }
  if (++atSize_ < s_.sizePerStep) return true;
  std::printf("Sent %d Messages at size %d Bytes\n", atSize_, currentSize_);
  const RampStep next = stepRamp(currentSize_, s_.sizeStep, s_.maxSize);
  currentSize_ = next.value;
  atSize_ = 0;
  if (next.ended) {
    remaining.store(0);
    return false;
  }
  return true;
}

void TrafficRun::sendOne() {
  hoz::TimeValue now;
  hoz::GetTimeNow(&now);
  ++number_;
  const int32_t positionInSet = set_.setSize - set_.position + 1;
  const std::string text = messageText(number_, now.seconds, now.millis, set_, positionInSet);
  // calloc, not a vector: a refused allocation must come back as null to
  // be told, not end the process.
  const std::unique_ptr<char, decltype(&std::free)> data(
      static_cast<char*>(std::calloc(static_cast<size_t>(currentSize_), 1)), &std::free);
  if (!data) {
    std::fprintf(stderr, "hozclnt: no memory for a message of %d bytes\n", currentSize_);
    pylTerminate(&handle_);
    std::exit(1);
  }
  std::memcpy(data.get(), text.data(), std::min(text.size(), static_cast<size_t>(currentSize_)));
  const int32_t tagLength = s_.tag ? std::min(currentSize_, kMaxTag) : 0;
  std::vector<char> tag(static_cast<size_t>(tagLength), '\0');
  if (tagLength) std::memcpy(tag.data(), text.data(), std::min(text.size(), tag.size()));

  PYLMSG message = freshMessage();
  message.MsgLen = currentSize_;
  message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(currentSize_), data.get()};
  if (tagLength) {
    message.TagLen = tagLength;
    message.TagBuffer = PYLBUFFER{0, static_cast<uint32_t>(tagLength), tag.data()};
  }
  datagram_ =
      s_.kind == TrafficKind::Datagrams || (s_.kind == TrafficKind::Mixed && (std::rand() & 1));

  PYLPUTOPT options;
  std::memset(&options, 0, sizeof options);
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = 3;
  options.Options = datagram_ ? kDatagram : kPutInitial;
  std::snprintf(options.APIProfile, sizeof options.APIProfile, "%s", s_.putProfile.c_str());
  if (s_.hasMsgId) {
    std::memcpy(options.MsgId, s_.msgId, sizeof options.MsgId);
    options.Options |= 0x1;
  }
  // Nothing commits the client's puts: each takes effect at once.
  options.Options = applyThemeBits(options.Options, set_, remaining.load() == 1) | kNoSync;

  PYLSERVICE service;
  std::memset(&service, 0, sizeof service);
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  std::snprintf(service.ServiceName, sizeof service.ServiceName, "%s", s_.service.c_str());
  if (!pylPutRequest(handle_, &service, &message, &options, nullptr, &theme_)) fail("PutRequest: ");
  if (!s_.quiet) {
    const char* kind = datagram_ ? "Datagram" : "Transaction";
    const std::string shown(text.c_str());
    if (s_.tag)
      std::printf("Put %s %lld, msg/tag length %d/%d: [%s]\n", kind,
                  static_cast<long long>(number_), currentSize_, tagLength, shown.c_str());
    else
      std::printf("Put %s %lld, msg length %d: [%s]\n", kind, static_cast<long long>(number_),
                  currentSize_, shown.c_str());
  }
  minSize_ = std::min<int64_t>(minSize_, currentSize_);
  maxSize_ = std::max<int64_t>(maxSize_, currentSize_);
  sumSize_ += currentSize_;
  ++total_;
  ++inPeriod_;
}

void TrafficRun::alert(const char* text) {
  PYLLOGDATA log;
  std::memset(&log, 0, sizeof log);
  log.Signature = PYLLOGDATA_SIGNATURE;
  log.Version = PYLLOGDATA_VERSION_1;
  std::string copy = text;
  log.pUserText = copy.data();
  pylSendAlert(handle_, &log);
}

void TrafficRun::takeResponse(PYLMSG& response, HTHEME responseTheme) {
  if ((set_.setSize != 0 && set_.position == set_.setSize) || responseTheme != theme_) {
    PYLHANDLE closing = responseTheme;
    pylCloseHandle(handle_, &closing);
  }
  const char* text = static_cast<const char*>(response.MsgBuffer.pBuffer);
  const size_t length = text ? std::min<size_t>(static_cast<size_t>(std::max(response.MsgLen, 0)),
                                                response.MsgBuffer.BufLen)
                             : 0;
  const bool notify = response.MsgType & kNotifyType;
  if (!s_.quiet) {
    const std::string shown(text ? text : "", strnlen(text ? text : "", length));
    std::printf(notify ? "Got Response (notify) length %d: %s" : "Got Response length %d: %s",
                response.MsgLen, shown.c_str());
  }
  if (s_.alert && notify) alert("Notify Response Received.");
  if (response.MsgLen != 0) {
    hoz::TimeValue sent;
    hoz::TimeValue now;
    hoz::GetTimeNow(&now);
    const int64_t service = readSendTime(text, length, &sent.seconds, &sent.millis)
                                ? serviceMillis(now.seconds, now.millis, sent.seconds, sent.millis)
                                : -1;
    if (service < 0) {
      if (!s_.quiet) std::printf("Elapsed time unknown\n");
    } else {
      if (!s_.quiet) std::printf("Elapsed time = %lld (ms)\n", static_cast<long long>(service));
      minService_ = std::min(minService_, service);
      maxService_ = std::max(maxService_, service);
      sumService_ += service;
      ++responses_;
    }
    if (response.MsgBuffer.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(handle_, &response.MsgBuffer);
  }
  // A notification tells of the request but does not answer it.
  if (!notify) ++answers_;
  activity_.note(hoz::ElapsedMilliseconds());
}

// With `untilAnswered` the wait also ends once every request has had its
// response: the time-out then bounds only responses still missing.
void TrafficRun::collect(uint32_t waitMillis, bool untilAnswered) {
  const uint32_t deadline = hoz::ElapsedMilliseconds() + waitMillis;
  auto untilDeadline = [&]() -> int32_t {
    const uint32_t now = hoz::ElapsedMilliseconds();
    return now >= deadline ? 0 : static_cast<int32_t>(std::min<uint32_t>(deadline - now, 1000));
  };
  int32_t poll = static_cast<int32_t>(std::max<uint32_t>(1, std::min<uint32_t>(waitMillis, 1000)));
  while (remaining.load() != 0 && poll > 0 && !(untilAnswered && answers_ >= transactions_)) {
    responseOptions_.WaitLen = poll;
    responseOptions_.ReceiveOptions |= kPollBit;
    PYLMSG response = freshMessage();
    HTHEME responseTheme = 0;
    if (!pylGetResponse(handle_, &response, &responseOptions_, noUnitOfWork(), &responseTheme)) {
      if (lastReturnCode() != PYLRC_NO_MSG_AVAILABLE) fail("GetResponse: ");
      poll = untilDeadline();
      continue;
    }
    takeResponse(response, responseTheme);
    poll = std::max<int32_t>(1, untilDeadline());
    if (hoz::ElapsedMilliseconds() >= deadline) poll = 0;
  }
}

void TrafficRun::waitAfter(bool datagram) {
  uint32_t wait = 0;
  const char* until = "next interval";
  const bool last = remaining.load() == 1;
  if (last) {
    wait = static_cast<uint32_t>(std::max(s_.timeoutMillis, 0));
    until = "timeout expiration";
  } else if (s_.waitMode == 1) {
    wait = static_cast<uint32_t>(std::max(0, pickInRange(s_.minWait, s_.maxWait, std::rand())));
  } else if (s_.waitMode == 2) {
    const uint32_t now = hoz::ElapsedMilliseconds();
    if (now - periodStart_ >= static_cast<uint32_t>(s_.waitPeriod)) {
      const int64_t length = now - periodStart_;
      const Rate rate = messagesPerSecond(inPeriod_, length);
      std::printf("Sent %lld Messages at %d(ms) interval,\n", static_cast<long long>(inPeriod_),
                  currentWait_);
      std::printf("     %d.%03d Seconds, %d.%03d Msg/Sec\n", static_cast<int>(length / 1000),
                  static_cast<int>(length % 1000), static_cast<int>(rate.whole),
                  static_cast<int>(rate.thousandths));
      periodStart_ = now;
      inPeriod_ = 0;
      const RampStep next = stepRamp(currentWait_, s_.waitStep, s_.maxWait);
      currentWait_ = next.value;
      if (next.ended) remaining.store(0);
    }
    wait = static_cast<uint32_t>(std::max(currentWait_, 0));
  }
  if (datagram) {
    activity_.note(hoz::ElapsedMilliseconds());
    if (remaining.load() == 1 || wait == 0) return;
    if (!s_.quiet) std::printf("Waiting until next interval in %d seconds\n", wait / 1000);
    sleepUnlessInterrupted(wait);
    return;
  }
  if (!s_.quiet && wait != 0)
    std::printf("Checking for responses until %s in %d seconds\n", until, wait / 1000);
  ++transactions_;
  collect(wait, last);
}

void TrafficRun::checkTimeout() {
  if (responses_ >= transactions_) return;
  if (hoz::ElapsedMilliseconds() - activity_.last() <= static_cast<uint32_t>(s_.timeoutMillis))
    return;
  char text[120];
  const int seconds = s_.timeoutMillis / 1000;
  if (remaining.load() == -1 && s_.count == -1) {
    std::snprintf(text, sizeof text, "Failed to receive response in timeout of %d seconds.\n",
                  seconds);
  } else {
    std::snprintf(text, sizeof text,
                  "Failed to receive response in timeout of %d seconds, terminating.\n", seconds);
    remaining.store(0);
  }
  std::fputs(text, stdout);
  if (s_.alert) alert(text);
}

void TrafficRun::summary() {
  std::fputs(countsLine(transactions_, total_).c_str(), stdout);
  if (responses_)
    std::fputs(serviceTimesLine(minService_, sumService_, maxService_, responses_).c_str(), stdout);
  std::fputs(sentSizesLine(minSize_, maxSize_, sumSize_, total_).c_str(), stdout);
  const int64_t elapsed = activity_.spanned();
  const Rate rate = messagesPerSecond(total_, elapsed);
  std::printf("Elapsed Time = %d.%03d Seconds.  Transaction Rate = %d.%03d Msg/sec\n",
              static_cast<int>(elapsed / 1000), static_cast<int>(elapsed % 1000),
              static_cast<int>(rate.whole), static_cast<int>(rate.thousandths));
}

int TrafficRun::run() {
  std::printf("Client Element %s\n", s_.client.c_str());
  std::printf("Service Element %s\n", s_.service.c_str());
  PYLAPPDEF appDef;
  std::memset(&appDef, 0, sizeof appDef);
  appDef.Signature = PYLAPPDEF_SIGNATURE;
  appDef.Version = 3;
  std::snprintf(appDef.Name, sizeof appDef.Name, "%s", s_.client.c_str());
  prepareGetOptions(responseOptions_, kResponseOptions);
  std::printf("Opening Client\n");
  if (!pylClientInitialize(&appDef, &handle_)) fail("ClientInitialize: ");
  flush();
  periodStart_ = hoz::ElapsedMilliseconds();
  activity_ = ActivitySpan(periodStart_);
  while (remaining.load() != 0) {
    activity_.tick(hoz::ElapsedMilliseconds());
    if (!nextSize()) break;
    sendOne();
    const bool datagram = datagram_;
    if (remaining.load() != 0) waitAfter(datagram);
    int32_t left = remaining.load();
    while (left > 0 && !remaining.compare_exchange_weak(left, left - 1)) {
    }
    if (!datagram) checkTimeout();
    // Nobody reads the lines any more (a reader gone, SIGPIPE ignored): the
    // run ends, and the lost output fails it.
    if (std::ferror(stdout)) remaining.store(0);
  }
  summary();
  if (s_.pause) pauseWith("Traffic Client Ended Normally");
  pylTerminate(&handle_);
  return 0;
}

}  // namespace
}  // namespace hozclnt

int main(int argc, char** argv) {
  using namespace hozclnt;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  TrafficSettings settings;
  const ReadOutcome outcome = readTrafficCommandLine(argc, argv, settings, stderr);
  if (outcome == ReadOutcome::Help) {
    writeTrafficUsage(stdout);
    return 0;
  }
  if (outcome != ReadOutcome::Run) {
    writeTrafficUsage(stderr);
    if (settings.pause) pauseWith("Traffic Client Ended Normally");
    return outcome == ReadOutcome::Usage ? 0 : 2;
  }
  remaining.store(settings.count);
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  // Ctrl-C, a service manager's stop and a closed terminal alike.
  for (const int stop : {SIGINT, SIGTERM, SIGHUP}) sigaction(stop, &action, nullptr);
  TrafficRun run(settings);
  return run.run();
}
