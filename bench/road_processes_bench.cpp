// The road with separate processes: 1, 2 and 4 sample client processes
// against a sample server of as many threads, over the embedded queue
// manager, 1-KB requests, persistent and not. Each client reports its
// requests per second and round-trip percentiles; the row's time is the
// time per request of all clients together (1 / the sum of their rates).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "comparison.h"
#include "road_env.h"
#include "run_env.h"
#include "sample_processes.h"

namespace {

using namespace sample_processes;

constexpr long kDefaultRequests = 300;

void clientsAgainstServer(benchmark::State& state, int processes, bool persistent) {
  const std::string configured = bench::setting("BENCH_ROAD_REQUESTS");
  const long requests = configured.empty() ? kDefaultRequests : std::stol(configured);
  const std::string folder = road::queueManagerFolder() + "/processes-" +
                             std::to_string(processes) + (persistent ? "-p" : "-n");
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::vector<std::vector<std::string>> clients;
    for (int c = 0; c < processes; ++c) {
      clients.push_back(
          {BENCH_SAMPLES_DIR "/pyl_sample_client", "-n", std::to_string(requests), "-b", "1024"});
      if (persistent) clients.back().push_back("-p");
    }
    const JobResult job =
        runJob({BENCH_SAMPLES_DIR "/pyl_sample_server", "-t", std::to_string(processes), "-n",
                std::to_string(requests * processes)},
               clients, childEnvironment(folder), folder);
    if (!recordJob(state, job, folder)) return;
  }
  std::filesystem::remove_all(folder);
}

const bool registered = [] {
  for (bool persistent : {false, true}) {
    const std::string kind = persistent ? "persistent" : "non-persistent";
    for (int processes : {1, 2, 4})
      benchmark::RegisterBenchmark(
          ("road/processes/" + std::to_string(processes) + "/" + kind).c_str(),
          clientsAgainstServer, processes, persistent)
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    for (int processes : {2, 4})
      bench::addComparison("road: " + kind + " 1-KB requests, time per request of " +
                               std::to_string(processes) + " client processes against a server " +
                               "of as many threads (peer: 1 client, 1 thread; 0.5 is twice the " +
                               "requests per second)",
                           "road/processes/" + std::to_string(processes) + "/" + kind,
                           "road/processes/1/" + kind, bench::Quantity::Time);
  }
  return true;
}();

}  // namespace
