// The embedded queue manager's stores as their queues grow: a queue 1,000,
// 10,000 and 100,000 messages deep, in the file (persistent messages) and
// in the shared memory (non-persistent ones), its middle and last message
// browsed by message id and by correlation id, the whole queue browsed in
// order, and a persistent put to it. Each row is the time of one get or put; the closing table
// sets the deepest queue's against the shallowest's, so 1.0 is flat.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comparison.h"
#include "qmgr/queue_manager.h"
#include "road_env.h"

namespace {

constexpr const char* kQueueManager = "DEPTHQM";
constexpr int64_t kFillUnit = 0x73;
constexpr int64_t kFillBatch = 1000;
constexpr size_t kDataBytes = 100;
const int64_t kDepths[] = {1000, 10000, 100000};

// Message number `n`'s identifiers: its number in the first bytes, the
// message id and correlation id told apart by the last.
mqs::MessageId numbered(int64_t n, uint8_t kind) {
  mqs::MessageId id{};
  std::memcpy(id.data(), &n, sizeof n);
  id.back() = kind;
  return id;
}
mqs::MessageId msgIdOf(int64_t n) { return numbered(n, 'M'); }
mqs::MessageId correlIdOf(int64_t n) { return numbered(n, 'C'); }

// Where a deep queue's messages are kept.
enum class Store { File, Memory };

// Room in memory for the deepest queue's non-persistent messages (a
// message of 100 bytes takes one 512-byte block and one entry).
constexpr const char* kMemoryMegabytes = "128";

std::string queueOf(int64_t depth, Store store = Store::File) {
  return (store == Store::File ? "DEPTH.Q" : "DEPTH.MEM") + std::to_string(depth);
}

// The queue manager with its queue of `depth` messages in `store`, filled
// on first use; null with the benchmark skipped when it cannot be opened.
std::shared_ptr<mqs::QueueManager> deepQueue(benchmark::State& state, int64_t depth,
                                             Store store = Store::File) {
  static std::map<std::string, bool> filled;
  road::useRoadEnvironment();
  setenv("PYLMQS_MEMORY_MB", kMemoryMegabytes, 0);
  std::shared_ptr<mqs::QueueManager> qm;
  try {
    qm = mqs::QueueManager::open(kQueueManager);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
  const std::string queue = queueOf(depth, store);
  if (filled[queue]) return qm;
  qm->defineQueue(queue, "");
  for (int64_t n = 0; n < depth; ++n) {
    mqs::MessageRecord m;
    m.persistence = store == Store::File ? 1 : 0;
    m.msgId = msgIdOf(n);
    m.correlId = correlIdOf(n);
    m.data.assign(kDataBytes, 'd');
    qm->put(queue, m, kFillUnit);
    if ((n + 1) % kFillBatch == 0 || n + 1 == depth) qm->commit(kFillUnit);
  }
  filled[queue] = true;
  return qm;
}

mqs::GetRequest browseOf(const std::string& queue, std::vector<char>& buffer) {
  mqs::GetRequest browse;
  browse.queue = queue;
  browse.mode = mqs::GetMode::PeekFirst;
  browse.buffer = buffer.data();
  browse.bufferSize = static_cast<uint32_t>(buffer.size());
  return browse;
}

enum class Where { Middle, End };

void browseById(benchmark::State& state, int64_t depth, Store store, mqs::Selection::By by,
                Where where) {
  std::shared_ptr<mqs::QueueManager> qm = deepQueue(state, depth, store);
  if (!qm) return;
  const int64_t n = where == Where::Middle ? depth / 2 : depth - 1;
  std::vector<char> buffer(kDataBytes * 2);
  mqs::GetRequest browse = browseOf(queueOf(depth, store), buffer);
  browse.selection.by = by;
  browse.selection.id = by == mqs::Selection::By::MsgId ? msgIdOf(n) : correlIdOf(n);
  for (auto _ : state) {
    mqs::MessageRecord found;
    if (qm->get(browse, found) != mqs::Outcome::Done) {
      state.SkipWithError("the message was not found");
      break;
    }
  }
}

// Browses the queue from its first message to its last and over again:
// the time of one step.
void browseInOrder(benchmark::State& state, int64_t depth, Store store) {
  std::shared_ptr<mqs::QueueManager> qm = deepQueue(state, depth, store);
  if (!qm) return;
  std::vector<char> buffer(kDataBytes * 2);
  mqs::BrowseCursor cursor;
  mqs::GetRequest browse = browseOf(queueOf(depth, store), buffer);
  browse.cursor = &cursor;
  for (auto _ : state) {
    browse.mode = cursor.set ? mqs::GetMode::PeekNext : mqs::GetMode::PeekFirst;
    mqs::MessageRecord found;
    if (qm->get(browse, found) != mqs::Outcome::Done) cursor.set = false;
  }
}

// A persistent put to the deep queue, each on the disk before the next.
void putToDeep(benchmark::State& state, int64_t depth) {
  std::shared_ptr<mqs::QueueManager> qm = deepQueue(state, depth);
  if (!qm) return;
  const std::string queue = queueOf(depth);
  int64_t n = depth;
  for (auto _ : state) {
    mqs::MessageRecord m;
    m.persistence = 1;
    m.msgId = msgIdOf(n);
    m.correlId = correlIdOf(n++);
    m.data.assign(kDataBytes, 'p');
    if (qm->put(queue, m, 0) != mqs::Outcome::Done) {
      state.SkipWithError("the put failed");
      break;
    }
  }
}

const bool registered = [] {
  using By = mqs::Selection::By;
  const struct {
    const char* name;
    By by;
    Where where;
  } looks[] = {{"msgid-middle", By::MsgId, Where::Middle},
               {"msgid-end", By::MsgId, Where::End},
               {"correlid-middle", By::CorrelId, Where::Middle},
               {"correlid-end", By::CorrelId, Where::End}};
  auto row = [](int64_t depth, const std::string& what) {
    return "road/depth/" + std::to_string(depth) + "/" + what;
  };
  const struct {
    const char* prefix;
    Store store;
  } stores[] = {{"", Store::File}, {"memory/", Store::Memory}};
  for (int64_t depth : kDepths) {
    for (const auto& kept : stores) {
      const std::string prefix = kept.prefix;
      for (const auto& look : looks)
        benchmark::RegisterBenchmark(row(depth, prefix + look.name).c_str(), browseById, depth,
                                     kept.store, look.by, look.where)
            ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(row(depth, prefix + "browse").c_str(), browseInOrder, depth,
                                   kept.store)
          ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark(row(depth, "put").c_str(), putToDeep, depth)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
  }
  const std::string shallow = std::to_string(kDepths[0]);
  const std::string deep = std::to_string(kDepths[2]);
  for (const char* what : {"msgid-middle", "msgid-end", "correlid-middle", "correlid-end", "browse",
                           "put", "memory/msgid-middle", "memory/msgid-end",
                           "memory/correlid-middle", "memory/correlid-end", "memory/browse"})
    bench::addComparison(std::string("pylmqs5: ") + what + " of a queue " + deep +
                             " deep (peer: " + shallow + " deep; 1.0 is flat)",
                         row(kDepths[2], what), row(kDepths[0], what), bench::Quantity::Time);
  return true;
}();

}  // namespace
