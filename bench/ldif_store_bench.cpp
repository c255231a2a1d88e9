// The LDIF file store of the LDAP object API, for the generated file:
// - load: in a child process per repetition, so that each load starts
//   empty and the growth of the child's resident memory is the store's;
// - read by DN: in this process, loaded once (after the loads, which must
//   not find the store loaded already).
// The peers are in slapd_peer_bench.cpp; the rows of the table are here.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "comparison.h"
#include "ldif_data.h"
#include "run_env.h"
#include "tevcpp/dconnection.h"

namespace bench::ldif {
namespace {

std::string storeUrl() { return "FILE://" + std::filesystem::absolute(settings().file).string(); }

struct LoadResult {
  double seconds = -1;
  double grownBytes = -1;
};

// Loads the store in a child process and reports its time and memory.
LoadResult loadInChild() {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    LoadResult result;
    const double before = residentBytes("self");
    const Clock::time_point start = Clock::now();
    DConnection connection;
    DException* error = nullptr;
    connection.connect(storeUrl().c_str(), 0, &error);
    if (!error) {
      result.seconds = secondsSince(start);
      result.grownBytes = residentBytes("self") - before;
    }
    const ssize_t written = write(channel[1], &result, sizeof result);
    _exit(written == sizeof result ? 0 : 1);
  }
  close(channel[1]);
  LoadResult result;
  if (child < 0 || read(channel[0], &result, sizeof result) != sizeof result) result = {};
  close(channel[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return result;
}

void storeLoad(benchmark::State& state) {
  for (auto _ : state) {
    const LoadResult result = loadInChild();
    if (result.seconds < 0) {
      state.SkipWithError("the file store did not load");
      return;
    }
    state.SetIterationTime(result.seconds);
    state.counters["bytes"] = result.grownBytes;
  }
}

void storeRead(benchmark::State& state) {
  static DConnection connection;
  static const bool loaded = [] {
    DException* error = nullptr;
    connection.connect(storeUrl().c_str(), 0, &error);
    return error == nullptr;
  }();
  if (!loaded) {
    state.SkipWithError("the file store did not load");
    return;
  }
  DnPicker picker;
  for (auto _ : state) {
    DException* error = nullptr;
    DEntry* entry = connection.read(picker.next().c_str(), &error);
    if (!entry) {
      state.SkipWithError("an entry of the file was not found");
      return;
    }
    connection.deleteObject(entry);
  }
}

// " (27-MB file)", or empty when the file cannot be looked at.
std::string fileSizeText() {
  std::error_code unknown;
  const double bytes = static_cast<double>(std::filesystem::file_size(settings().file, unknown));
  if (unknown) return "";
  char text[48];
  std::snprintf(text, sizeof text, " (%.*f-MB file)", bytes < 1e7 ? 1 : 0, bytes / 1e6);
  return text;
}

const bool registered = [] {
  if (settings().file.empty()) return false;
  const std::string& n = settings().entries;
  // Each load runs in a child process of its own; fewer at large sizes.
  const int repetitions = std::atol(n.c_str()) >= 50000 ? 1 : 3;
  benchmark::RegisterBenchmark(benchmarkName("load", "store").c_str(), storeLoad)
      ->UseManualTime()
      ->Iterations(1)
      ->Repetitions(repetitions)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(benchmarkName("read", "store").c_str(), storeRead)
      ->Unit(benchmark::kMicrosecond);
  addComparison("LDIF file store: load " + n + " entries (peer: slapadd)",
                benchmarkName("load", "store"), benchmarkName("load", "slapadd"), Quantity::Time);
  addComparison("LDIF file store: read by DN, " + n + " entries (peer: slapd over loopback)",
                benchmarkName("read", "store"), benchmarkName("read", "slapd"), Quantity::Time);
  addComparison("LDIF file store: memory for " + n + " entries" + fileSizeText() + " (peer: slapd)",
                benchmarkName("load", "store"), benchmarkName("memory", "slapd"), Quantity::Bytes);
  return true;
}();

}  // namespace
}  // namespace bench::ldif
