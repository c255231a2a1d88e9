// Units of ten 1-KB records written and committed through the persistent
// work queue of eight partitions beside the same records put and committed
// on one storage queue through the function API (the peer), on the same
// embedded queue manager. Each iteration is one unit; both sides commit
// with the connection's local syncpoint, which the queue manager makes
// durable before it returns.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "comparison.h"
#include "pyl/pyl.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_storage.h"

namespace {

constexpr int kUnit = 10;
constexpr int kBytes = 1024;

void setUpEnvironment() {
  static bool done = false;
  if (done) return;
  done = true;
  char pattern[] = "/tmp/workqueue-bench-XXXXXX";
  const std::string home = mkdtemp(pattern);
  setenv("ORVANE_QUVO_LIBPATH", BENCH_LIBRARY_PATH, 0);
  setenv("PYLDIREXITS", "pyltestfixdir", 1);
  setenv("PYL_FIXTURE_DIRECTORY", BENCH_WQ_DIRECTORY, 1);
  setenv("PYLNODENAME", "YIXWQNODE", 1);
  setenv("PYLMQS_QMGRDIR", home.c_str(), 1);
  setenv("PYLFAILURETRACEDIR", home.c_str(), 1);
  setenv("NLS1_LOCALEDIR", "/usr/share/locale", 0);
}

HPYL connect(benchmark::State& state) {
  setUpEnvironment();
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  std::snprintf(def.Name, sizeof def.Name, "YIXWQCLIENT");
  HPYL hpyl = 0;
  if (!pylClientInitialize(&def, &hpyl)) state.SkipWithError("cannot connect");
  return hpyl;
}

PYLSYNC localSync() { return PYLSYNC{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL}; }

void fillTid(uint8_t (&tid)[kYixIdLength], const char* prefix, long number) {
  std::memset(tid, 0, sizeof tid);
  std::snprintf(reinterpret_cast<char*>(tid), sizeof tid, "%s%ld", prefix, number);
}

void workQueue(benchmark::State& state) {
  HPYL hpyl = connect(state);
  if (!hpyl) return;
  yixStorageDescriptor descriptor("BENCHWQ", true, 8, 512000);
  yixStorage storage(&descriptor);
  if (storage.open(hpyl) != 0) state.SkipWithError("cannot open the work queue");
  const std::string data(kBytes, 'w');
  long next = 0;
  for (auto _ : state) {
    PYLSYNC sync = localSync();
    for (int i = 0; i < kUnit; ++i) {
      uint8_t tid[kYixIdLength];
      fillTid(tid, "W", next++);
      yixPlugInData record(tid, 30);
      record.setUserData(kBytes, data.data());
      if (storage.write(hpyl, &record, &sync) != 0) state.SkipWithError("write failed");
    }
    if (storage.commit(hpyl, &sync) != 0) state.SkipWithError("commit failed");
  }
  state.SetItemsProcessed(state.iterations() * kUnit);
  storage.close(hpyl);
  pylTerminate(&hpyl);
}

void storageQueue(benchmark::State& state) {
  HPYL hpyl = connect(state);
  if (!hpyl) return;
  PYLSTORQUEUEDEF definition{};
  definition.Signature = PYLSTORQUEUEDEF_SIGNATURE;
  definition.Version = 2;
  std::strcpy(definition.QueueName, "BENCHPEER");
  HSTOREQ queue = 0;
  if (!pylOpenStorageQueue(hpyl, &definition, &queue)) state.SkipWithError("cannot open");
  // The same bytes the work queue stores: a user-data record of 1 KB.
  uint8_t firstTid[kYixIdLength] = {};
  yixPlugInData shape(firstTid, 30);
  const std::string data(kBytes, 'p');
  shape.setUserData(kBytes, data.data());
  shape.encode();
  long next = 0;
  for (auto _ : state) {
    PYLSYNC sync = localSync();
    for (int i = 0; i < kUnit; ++i) {
      PYLMSG message{};
      message.Signature = PYLMSG_SIGNATURE;
      message.Version = PYLMSG_VERSION_3;
      message.Priority = message.Feedback = message.Expiry = PYL_FROM_PROFILE;
      message.CodePage = message.Encoding = PYL_FROM_PROFILE;
      message.Persistence = 1;
      message.Format = PYLFMT_BINARY;
      message.MsgLen = static_cast<int32_t>(shape.msg().size());
      message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(shape.msg().size()),
                                    const_cast<uint8_t*>(shape.msg().data())};
      PYLPUTOPT options{};
      options.Signature = PYLPUTOPT_SIGNATURE;
      options.Version = 3;
      options.Options = PYLOPT_FROM_PROFILE | PYLPOPT_MSGID | PYLPOPT_CORRELID;
      uint8_t tid[kYixIdLength];
      fillTid(tid, "P", next++);
      std::memcpy(options.MsgId, tid, sizeof tid);
      std::memcpy(options.CorrelId, shape.cid(), kYixIdLength);
      if (!pylPutToStorageQueue(hpyl, queue, &message, &options, &sync, nullptr))
        state.SkipWithError("put failed");
    }
    if (!pylCommit(hpyl, &sync)) state.SkipWithError("commit failed");
  }
  state.SetItemsProcessed(state.iterations() * kUnit);
  pylCloseStorageQueue(hpyl, &queue);
  pylTerminate(&hpyl);
}

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("workqueue/storage_queue_units_of_10x1k", storageQueue)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("workqueue/work_queue_units_of_10x1k", workQueue)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  bench::addComparison(
      "workqueue: unit of 10 x 1-KB records written and committed, work queue | storage queue",
      "workqueue/work_queue_units_of_10x1k", "workqueue/storage_queue_units_of_10x1k",
      bench::Quantity::Time);
  return true;
}();

}  // namespace
