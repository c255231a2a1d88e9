// One 100 MB file moved between the two sample file-transfer connectors on
// one queue manager by wubxfer, compression off, beside the same bytes put
// as 100 persistent 1-MB datagrams through the function API and taken by a
// server element on that queue manager (the plain copy over the same
// transport). With compression on, the datagrams of a text file as they
// lie on the queue beside gzip -1 of the same file. Sets of many 4-KB
// files in one request, timed per file, so that the growth with the count
// shows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "comparison.h"
#include "filetransfer_connectors.h"
#include "filetransfer_text.h"
#include "pyl/pyl.h"
#include "run_env.h"
#include "wub_records.h"
#include "wub_translate.h"

namespace {

constexpr size_t kFileBytes = 100u * 1000 * 1000;
constexpr size_t kMessageBytes = 1000 * 1000;

using Connectors = bench::FileTransferConnectors;
using bench::runCommand;

void betweenConnectors(benchmark::State& state) {
  Connectors& connectors = Connectors::shared();
  if (!connectors.running()) {
    state.SkipWithError("the connectors did not start");
    return;
  }
  const std::string target = connectors.folder() + "/receive/large.bin";
  const std::string command = connectors.bin("wubxfer") +
                              " -f large.bin -s FTSendService -r FTReceiveService -z -w 600"
                              " >/dev/null 2>&1";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(target);
    state.ResumeTiming();
    if (connectors.runWith(command) != 0) {
      state.SkipWithError("wubxfer did not end with ReturnCode 0");
      return;
    }
  }
  if (std::filesystem::file_size(target) != kFileBytes) state.SkipWithError("the file is short");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

constexpr size_t kSmallFileBytes = 4096;

// The set of `count` small files, made once: z<count>_<n>.bin.
void makeSmallFiles(const Connectors& connectors, int count) {
  std::mt19937 random(static_cast<unsigned>(count));
  std::string data(kSmallFileBytes, '\0');
  for (int n = 0; n < count; ++n) {
    const std::string path =
        connectors.folder() + "/send/z" + std::to_string(count) + "_" + std::to_string(n) + ".bin";
    if (std::filesystem::exists(path)) continue;
    for (char& byte : data) byte = static_cast<char>(random());
    std::ofstream(path, std::ios::binary) << data;
  }
}

void removeReceived(const Connectors& connectors, int count) {
  const std::string prefix = "z" + std::to_string(count) + "_";
  for (const auto& entry : std::filesystem::directory_iterator(connectors.folder() + "/receive"))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(entry);
}

int receivedCount(const Connectors& connectors, int count) {
  const std::string prefix = "z" + std::to_string(count) + "_";
  int found = 0;
  for (const auto& entry : std::filesystem::directory_iterator(connectors.folder() + "/receive"))
    if (entry.path().filename().string().rfind(prefix, 0) == 0 &&
        entry.file_size() == kSmallFileBytes)
      ++found;
  return found;
}

// One wubxfer request for the whole set; the counters are the wall time and
// the connectors' CPU time per file, which stay flat when the cost grows
// linearly with the count (the CPU time also on a loaded machine), the
// queue managers' durable commits, log flushes and commits of any kind per
// file, and each connector's resident memory.
void manySmallFiles(benchmark::State& state, Connectors& (*pair)(), int count) {
  Connectors& connectors = pair();
  if (!connectors.running()) {
    state.SkipWithError("the connectors did not start (over the broker: none named)");
    return;
  }
  makeSmallFiles(connectors, count);
  // A wait that grows with the set, so that a stalled set ends its row.
  const std::string command = connectors.bin("wubxfer") + " -f 'z" + std::to_string(count) +
                              "_*.bin' -s FTSendService -r FTReceiveService -z -w " +
                              std::to_string(300 + count / 10) + " >/dev/null 2>&1";
  double seconds = 0;
  double cpu = 0;
  double flushes = 0;
  double commits = 0;
  double allCommits = 0;
  bench::ResidentWatch memory(connectors);
  for (auto _ : state) {
    state.PauseTiming();
    removeReceived(connectors, count);
    const Connectors::LogCounts before = connectors.logCounts();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = connectors.cpuSeconds();
    if (memory.run(command) != 0) {
      state.SkipWithError("wubxfer did not end with ReturnCode 0");
      return;
    }
    cpu += connectors.cpuSeconds() - cpuBefore;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Connectors::LogCounts after = connectors.logCounts();
    flushes += after.flushes - before.flushes;
    commits += after.durableCommits - before.durableCommits;
    allCommits += after.commits - before.commits;
  }
  if (receivedCount(connectors, count) != count) state.SkipWithError("files are missing");
  const double files = static_cast<double>(state.iterations()) * count;
  state.counters["ms_per_file"] = seconds * 1000.0 / files;
  state.counters["cpu_ms_per_file"] = cpu * 1000.0 / files;
  state.counters["flushes_per_file"] = flushes / files;
  state.counters["commits_per_file"] = commits / files;
  state.counters["all_commits_per_file"] = allCommits / files;
  memory.addCounters(state);
}

PYLMSG_3 message() {
  PYLMSG_3 m;
  std::memset(&m, 0, sizeof m);
  m.Signature = PYLMSG_SIGNATURE;
  m.Version = 3;
  m.Priority = m.Format = m.Feedback = m.Expiry = m.CodePage = m.Encoding = -2;
  m.Persistence = 1;
  m.BackoutCount = -1;
  return m;
}

bool open(const char* name, bool server, HPYL* handle) {
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  std::snprintf(def.Name, sizeof def.Name, "%s", name);
  return server ? pylServerInitialize(&def, handle) : pylClientInitialize(&def, handle);
}

// The next request on any theme within a minute, committed.
bool takeRequest(HPYL server, PYLSYNC* sync, PYLMSG_3* got, HTHEME* theme) {
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = PYLGOPT_ANYTHEME | PYLGOPT_AUTOALLOC | PYLGOPT_WAIT;
  options.WaitLen = 60000;
  return pylGetRequest(server, got, &options, sync, theme) && pylCommit(server, sync);
}

// Takes count datagrams, each committed, on a thread of its own.
void takeAll(int count, bool* ok) {
  HPYL server = 0;
  *ok = open("BENCHSERVER", true, &server);
  PYLSYNC sync{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL};
  for (int i = 0; i < count && *ok; ++i) {
    PYLMSG_3 got = message();
    HTHEME theme = 0;
    *ok = takeRequest(server, &sync, &got, &theme);
    if (got.MsgBuffer.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(server, &got.MsgBuffer);
  }
  if (server) pylTerminate(&server);
}

void throughFunctionApi(benchmark::State& state) {
  Connectors& connectors = Connectors::shared();
  if (!connectors.running()) {
    state.SkipWithError("the queue manager is not set up");
    return;
  }
  HPYL client = 0;
  if (!open("BENCHCLIENT", false, &client)) {
    state.SkipWithError("the client did not start");
    return;
  }
  std::string data(kMessageBytes, 'x');
  const int count = static_cast<int>(kFileBytes / kMessageBytes);
  PYLSYNC sync{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL};
  PYLSERVICE service{};
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  std::snprintf(service.ServiceName, sizeof service.ServiceName, "FTBenchService");
  for (auto _ : state) {
    bool taken = false;
    std::thread server(takeAll, count, &taken);
    bool put = true;
    for (int i = 0; i < count && put; ++i) {
      PYLMSG_3 m = message();
      m.MsgLen = static_cast<int32_t>(data.size());
      m.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(data.size()), data.data()};
      PYLPUTOPT options{};
      options.Signature = PYLPUTOPT_SIGNATURE;
      options.Version = 3;
      options.Options = PYLPOPT_DATAGRAM;
      HTHEME theme = 0;
      put =
          pylPutRequest(client, &service, &m, &options, &sync, &theme) && pylCommit(client, &sync);
    }
    server.join();
    if (!put || !taken) {
      state.SkipWithError("a put or a get failed");
      break;
    }
  }
  pylTerminate(&client);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

constexpr size_t kTextBytes = 20u * 1000 * 1000;

// The text file both sides of the compression row take, made once.
const std::string& textFile() {
  static const std::string path = [] {
    const std::string made = Connectors::shared().folder() + "/send/text.log";
    std::mt19937 gen(20261229);
    std::string text;
    bench::appendLogLines(text, kTextBytes, gen);
    std::ofstream(made, std::ios::binary) << text;
    return made;
  }();
  return path;
}

struct TakenDatagrams {
  uint64_t bytes = 0;  // message and tag data, as the queue holds them
  int datagrams = 0;
  bool complete = false;
};

// Takes the sender's messages to the bench's server without answering them,
// counting the data datagrams, until the last of the file.
void takeDatagrams(TakenDatagrams* taken) {
  HPYL server = 0;
  if (!open("BENCHSERVER", true, &server)) return;
  PYLSYNC sync{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL};
  WUB_Translate translate;
  while (!taken->complete) {
    PYLMSG_3 got = message();
    HTHEME theme = 0;
    if (!takeRequest(server, &sync, &got, &theme)) break;
    auto* data = static_cast<uint8_t*>(got.MsgBuffer.pBuffer);
    const size_t length = got.MsgLen > 0 ? static_cast<size_t>(got.MsgLen) : 0;
    WUB_Hdr header{};
    WUB_DataDescriptor descriptor{};
    if (data != nullptr && length > WUB_DATA_DESCRIPTOR_OFFSET &&
        translate.translateInputMsgHdr(data, length, &header, true) == WUB_Success &&
        header.msgType == WUB_MSG_DATAGRAM &&
        translate.translateInputDataMsg(&header, data + WUB_DATA_DESCRIPTOR_OFFSET,
                                        length - WUB_DATA_DESCRIPTOR_OFFSET,
                                        &descriptor) == WUB_Success) {
      taken->bytes += length + static_cast<uint64_t>(got.TagLen > 0 ? got.TagLen : 0);
      ++taken->datagrams;
      taken->complete =
          descriptor.totalDatagrams != 0 && descriptor.totalDatagrams == descriptor.sequence;
    }
    if (got.MsgBuffer.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(server, &got.MsgBuffer);
    if (got.TagBuffer.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(server, &got.TagBuffer);
    if (theme) {
      PYLHANDLE closing = theme;
      pylCloseHandle(server, &closing);
    }
  }
  pylTerminate(&server);
}

// The sending connector sends the file to the bench's server in place of
// a receiver; with nobody answering, wubxfer's short wait ends without
// results, which this row does not need.
void compressedTextOnQueue(benchmark::State& state) {
  Connectors& connectors = Connectors::shared();
  if (!connectors.running()) {
    state.SkipWithError("the connectors did not start");
    return;
  }
  textFile();
  const std::string command = connectors.bin("wubxfer") +
                              " -f text.log -s FTSendService -r FTBenchService -w 1"
                              " >/dev/null 2>&1";
  TakenDatagrams taken;
  for (auto _ : state) {
    taken = TakenDatagrams{};
    std::thread server(takeDatagrams, &taken);
    connectors.runWith(command);
    server.join();
    if (!taken.complete) {
      state.SkipWithError("the file's last datagram did not come");
      return;
    }
  }
  state.counters["bytes"] = static_cast<double>(taken.bytes);
  state.counters["datagrams"] = taken.datagrams;
}

void gzipFast(benchmark::State& state) {
  if (!Connectors::shared().running()) {
    state.SkipWithError("the connectors did not start");
    return;
  }
  const std::string packed = Connectors::shared().folder() + "/text.log.gz";
  for (auto _ : state) {
    if (runCommand("gzip -1 -c " + textFile() + " > " + packed) != 0) {
      state.SkipWithError("gzip -1 failed");
      return;
    }
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(packed));
}

// The connectors' CPU time while no job runs, after a request has gone
// through (each connector's units then keep their commit tokens in the
// queue manager, which the connectors' waiting gets look at): a pair
// between jobs should cost what it costs before its first.
void idleBetweenJobs(benchmark::State& state) {
  Connectors& connectors = Connectors::shared();
  if (!connectors.running()) {
    state.SkipWithError("the connectors did not start");
    return;
  }
  constexpr int kFiles = 20;
  makeSmallFiles(connectors, kFiles);
  const std::string command = connectors.bin("wubxfer") + " -f 'z" + std::to_string(kFiles) +
                              "_*.bin' -s FTSendService -r FTReceiveService -z -w 300" +
                              " >/dev/null 2>&1";
  constexpr auto kIdle = std::chrono::seconds(20);
  // Before the row's first job: the pair's no-job idle when the row runs
  // first (it starts the pair), once its start has settled.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  const double first = connectors.cpuSeconds();
  std::this_thread::sleep_for(kIdle);
  state.counters["before_jobs_cpu_ms_per_s"] =
      (connectors.cpuSeconds() - first) * 1000.0 / std::chrono::duration<double>(kIdle).count();
  double cpu = 0;
  double idleSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    removeReceived(connectors, kFiles);
    if (connectors.runWith(command) != 0) {
      state.SkipWithError("wubxfer did not end with ReturnCode 0");
      return;
    }
    // What follows the requester's answer is part of the job.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    state.ResumeTiming();
    const double before = connectors.cpuSeconds();
    std::this_thread::sleep_for(kIdle);
    cpu += connectors.cpuSeconds() - before;
    idleSeconds += std::chrono::duration<double>(kIdle).count();
  }
  state.counters["idle_cpu_ms_per_s"] = cpu * 1000.0 / idleSeconds;
}

void registerOnce(const char* name, void (*body)(benchmark::State&), int iterations) {
  benchmark::RegisterBenchmark(name, body)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(iterations);
}

const bool registered = [] {
  registerOnce("filetransfer/connectors/100MB", betweenConnectors, 3);
  // The largest sets are the slow rows; 32767 is the most files one request
  // may name, where whatever the sender holds per file shows in its memory.
  for (const int count : {50, 100, 200, 400, 800, 1000, 10000, 32767})
    benchmark::RegisterBenchmark(
        ("filetransfer/connectors/4KB_files/" + std::to_string(count)).c_str(), manySmallFiles,
        &Connectors::shared, count)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  registerOnce("filetransfer/function_api/100x1MB_persistent", throughFunctionApi, 3);
  registerOnce("filetransfer/connectors/idle_between_jobs", idleBetweenJobs, 3);
  bench::addComparison(
      "File transfer: 100 MB between two connectors, compression off (peer: 1-MB persistent "
      "datagrams through the function API)",
      "filetransfer/connectors/100MB", "filetransfer/function_api/100x1MB_persistent",
      bench::Quantity::Time);
  registerOnce("filetransfer/connectors/20MB_text_compressed", compressedTextOnQueue, 1);
  registerOnce("filetransfer/gzip/20MB_text_level1", gzipFast, 1);
  bench::addComparison(
      "File transfer: bytes on the queue of a 20 MB text file, compression on (peer: gzip -1 "
      "of the file)",
      "filetransfer/connectors/20MB_text_compressed", "filetransfer/gzip/20MB_text_level1",
      bench::Quantity::Bytes);
  // Last: its connectors start only now, beside the first pair.
  benchmark::RegisterBenchmark("filetransfer/connectors_over_broker/4KB_files/1000", manySmallFiles,
                               &Connectors::overBroker, 1000)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
  const struct {
    const char* row;
    const char* road;
  } pairs[] = {{"connectors", "on one queue manager"},
               {"connectors_over_broker", "over the broker"}};
  for (const auto& pair : pairs) {
    for (const char* peer : {"rsync_daemon", "cp_fsync"}) {
      bench::addComparison(std::string("File transfer: 1,000 4-KB files in one request, ") +
                               pair.road + " (peer: " + peer + " of the same files)",
                           std::string("filetransfer/") + pair.row + "/4KB_files/1000",
                           std::string("filetransfer/peers/") + peer + "/4KB_files/1000",
                           bench::Quantity::Time);
    }
  }
  return true;
}();

}  // namespace
