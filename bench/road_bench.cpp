// The road: a request and its response through the messaging function API
// over the embedded queue manager (transport exit pylmqs5), client and
// server on two threads of one process, each side committing its unit of
// work;
// beside it the floor, the same puts, gets and commits made directly on the
// queue manager's store. 100 bytes, 1 KB and 32 KB, persistent and not.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "comparison.h"
#include "oslayer/clock.h"
#include "pyl/pyl.h"
#include "qmgr/queue_manager.h"
#include "road_env.h"

namespace {

constexpr int32_t kWaitMillis = 10000;
constexpr int32_t kPollMillis = 200;
constexpr size_t kMaxBytes = 32768 + 65536;
constexpr const char* kQueueManager = "ROADQM";

PYLMSG message(int32_t persistence) {
  PYLMSG m{};
  m.Signature = PYLMSG_SIGNATURE;
  m.Version = PYLMSG_VERSION_3;
  m.Priority = PYL_FROM_PROFILE;
  m.Persistence = persistence;
  m.Format = PYLFMT_BY_NAME;
  m.Feedback = PYL_FROM_PROFILE;
  m.Expiry = PYL_FROM_PROFILE;
  m.CodePage = PYL_FROM_PROFILE;
  m.Encoding = PYL_FROM_PROFILE;
  std::strcpy(m.FormatName, "ROADFMT");
  return m;
}

void lend(PYLMSG& m, std::string& data) {
  m.MsgLen = static_cast<int32_t>(data.size());
  m.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(data.size()), data.data()};
}

PYLGETOPT waitingGet(uint32_t bits, int32_t waitMillis) {
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = bits | PYLGOPT_WAIT;
  options.WaitLen = waitMillis;
  return options;
}

bool commit(HPYL handle) {
  PYLSYNC sync{};
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = PYLSYNC_LOCAL;
  return pylCommit(handle, &sync) == 1;
}

HPYL open(bool server, const char* name) {
  PYLAPPDEF definition{};
  definition.Signature = PYLAPPDEF_SIGNATURE;
  definition.Version = 3;
  std::strcpy(definition.Name, name);
  HPYL handle = 0;
  const int32_t opened = server ? pylServerInitialize(&definition, &handle)
                                : pylClientInitialize(&definition, &handle);
  return opened == 1 ? handle : 0;
}

// A server on its own thread, as a server process would have it: it
// answers until told to stop, looking at the flag between waits.
class ServerThread {
 public:
  template <class Serve>
  explicit ServerThread(Serve serve) : thread_([this, serve] { serve(stop_); }) {}
  ~ServerThread() {
    stop_ = true;
    thread_.join();
  }
  ServerThread(const ServerThread&) = delete;
  ServerThread& operator=(const ServerThread&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The server of the function API: get, answer with the same bytes, commit.
void serveThroughApi(const std::atomic<bool>& stop, std::atomic<bool>& failed) {
  const HPYL server = open(true, "ROADSERVER");
  std::vector<char> buffer(kMaxBytes);
  while (server && !stop) {
    PYLMSG got = message(PYL_FROM_PROFILE);
    got.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(buffer.size()), buffer.data()};
    PYLGETOPT options = waitingGet(0, kPollMillis);
    HTHEME theme = 0;
    if (pylGetRequest(server, &got, &options, nullptr, &theme) != 1) {
      PYLERROR error{};
      pylGetLastError(&error);
      if (error.Main.ReturnCode == PYLRC_NO_MSG_AVAILABLE) continue;
      break;
    }
    PYLMSG response = message(got.Persistence);
    response.MsgLen = got.MsgLen;
    response.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(got.MsgLen), buffer.data()};
    if (pylPutResponse(server, &response, nullptr, nullptr, &theme) != 1 || !commit(server)) break;
  }
  if (!stop) failed = true;
  HPYL closing = server;
  if (closing) pylTerminate(&closing);
}

// The client's half: put the request and commit, get the response by the
// request's theme and commit.
bool apiRoundTrip(HPYL client, std::string& data, std::vector<char>& buffer, int32_t persistence) {
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "ROAD", 0};
  PYLMSG request = message(persistence);
  lend(request, data);
  HTHEME theme = 0;
  if (pylPutRequest(client, &service, &request, nullptr, nullptr, &theme) != 1 || !commit(client))
    return false;
  PYLMSG answer = message(PYL_FROM_PROFILE);
  answer.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(buffer.size()), buffer.data()};
  PYLGETOPT options = waitingGet(PYLGOPT_USETHEME | PYLGOPT_RETAINTHEME, kWaitMillis);
  const bool answered = pylGetResponse(client, &answer, &options, nullptr, &theme) == 1 &&
                        commit(client) && answer.MsgLen == static_cast<int32_t>(data.size());
  PYLHANDLE closing = theme;
  return pylCloseHandle(client, &closing) == 1 && answered;
}

std::string lastErrorText() {
  PYLERROR error{};
  pylGetLastError(&error);
  return "rc " + std::to_string(error.Main.ReturnCode) + ": " + error.Main.Data;
}

void throughApi(benchmark::State& state, size_t bytes, int32_t persistence) {
  road::useRoadEnvironment();
  std::atomic<bool> serverFailed{false};
  ServerThread server([&](const std::atomic<bool>& stop) { serveThroughApi(stop, serverFailed); });
  const HPYL client = open(false, "ROADCLIENT");
  std::string data(bytes, 'r');
  std::vector<char> buffer(kMaxBytes);
  if (!client) state.SkipWithError(("the client did not open, " + lastErrorText()).c_str());
  for (auto _ : state) {
    if (serverFailed || !apiRoundTrip(client, data, buffer, persistence)) {
      state.SkipWithError(("the request did not travel, " + lastErrorText()).c_str());
      break;
    }
  }
  HPYL closing = client;
  if (closing) pylTerminate(&closing);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * 2));
}

// The floor: the same puts, gets and commits made directly on the store,
// the server's on its own thread, each side in its own unit of work.
constexpr int64_t kClientUnit = 0x71;
constexpr int64_t kServerUnit = 0x72;

bool take(mqs::QueueManager& qm, const char* queue, int64_t unit, const mqs::Selection& selection,
          int64_t deadline, std::vector<char>& buffer, mqs::MessageRecord& found) {
  mqs::GetRequest get;
  get.queue = queue;
  get.unit = unit;
  get.selection = selection;
  get.deadlineMillis = deadline;
  get.buffer = buffer.data();
  get.bufferSize = static_cast<uint32_t>(buffer.size());
  return qm.get(get, found) == mqs::Outcome::Done;
}

void serveOnTheStore(mqs::QueueManager& qm, const std::atomic<bool>& stop) {
  std::vector<char> buffer(kMaxBytes);
  while (!stop) {
    mqs::MessageRecord got;
    if (!take(qm, "ROAD.REQUESTS", kServerUnit, {}, osl::wallClockMillis() + kPollMillis, buffer,
              got))
      continue;
    mqs::MessageRecord response;
    response.persistence = got.persistence;
    response.correlId = got.msgId;
    response.formatName = got.formatName;
    response.data = std::move(got.data);
    qm.put(got.replyTo, response, kServerUnit);
    qm.commit(kServerUnit);
  }
}

// The road's queue manager, or none with the benchmark skipped.
std::shared_ptr<mqs::QueueManager> openTheStore(benchmark::State& state) {
  road::useRoadEnvironment();
  try {
    return mqs::QueueManager::open(kQueueManager);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

void onTheStore(benchmark::State& state, size_t bytes, int32_t persistence) {
  std::shared_ptr<mqs::QueueManager> qm = openTheStore(state);
  if (!qm) return;
  // A unit's put to a queue that is not there is dropped: the row runs
  // alone as well as after the road's others.
  qm->defineQueue("ROAD.REQUESTS", "");
  qm->defineQueue("ROAD.REPLIES", "");
  ServerThread server([&](const std::atomic<bool>& stop) { serveOnTheStore(*qm, stop); });
  std::vector<char> buffer(kMaxBytes);
  std::vector<uint8_t> data(bytes, 'r');
  for (auto _ : state) {
    mqs::MessageRecord request;
    request.persistence = persistence;
    request.formatName = "ROADFMT";
    request.replyTo = "ROAD.REPLIES";
    request.data = data;
    qm->put("ROAD.REQUESTS", request, kClientUnit);
    qm->commit(kClientUnit);
    mqs::MessageRecord answer;
    if (!take(*qm, "ROAD.REPLIES", kClientUnit, {mqs::Selection::By::CorrelId, request.msgId},
              osl::wallClockMillis() + kWaitMillis, buffer, answer)) {
      state.SkipWithError("the response was not found");
      break;
    }
    qm->commit(kClientUnit);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * 2));
}

// The search of every get in the file, without its take: the first of a
// queue's 100 persistent 1-KB messages, browsed.
void browseTheFile(benchmark::State& state) {
  std::shared_ptr<mqs::QueueManager> qm = openTheStore(state);
  if (!qm) return;
  const char* queue = "ROAD.BROWSED";
  qm->defineQueue(queue, "");
  for (int i = 0; i < 100; ++i) {
    mqs::MessageRecord m;
    m.persistence = 1;
    m.data.assign(1024, 'b');
    qm->put(queue, m, 0);
  }
  std::vector<char> buffer(kMaxBytes);
  mqs::BrowseCursor cursor;
  mqs::GetRequest browse;
  browse.queue = queue;
  browse.mode = mqs::GetMode::PeekFirst;
  browse.buffer = buffer.data();
  browse.bufferSize = static_cast<uint32_t>(buffer.size());
  browse.cursor = &cursor;
  for (auto _ : state) {
    mqs::MessageRecord found;
    if (qm->get(browse, found) != mqs::Outcome::Done) {
      state.SkipWithError("the message was not found");
      break;
    }
  }
  mqs::MessageRecord taken;
  mqs::GetRequest take = browse;
  take.mode = mqs::GetMode::Take;
  while (qm->get(take, taken) == mqs::Outcome::Done) {
  }
}

const bool registered = [] {
  const struct {
    const char* name;
    const char* label;
    size_t bytes;
  } sizes[] = {{"100B", "100-byte", 100}, {"1KB", "1-KB", 1024}, {"32KB", "32-KB", 32768}};
  for (const auto& size : sizes) {
    for (int32_t persistence : {0, 1}) {
      const std::string tail =
          std::string(size.name) + (persistence ? "/persistent" : "/non-persistent");
      benchmark::RegisterBenchmark(("road/api/" + tail).c_str(), throughApi, size.bytes,
                                   persistence)
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("road/store/" + tail).c_str(), onTheStore, size.bytes,
                                   persistence)
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);
      bench::addComparison(std::string("road: ") + size.label + " request and response through " +
                               "the function API over pylmqs5, " +
                               (persistence ? "persistent" : "non-persistent") +
                               " (peer: the same puts, gets and commits on the store)",
                           "road/api/" + tail, "road/store/" + tail, bench::Quantity::Time);
    }
  }
  benchmark::RegisterBenchmark("road/store/browse/1KB/persistent", browseTheFile)
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
