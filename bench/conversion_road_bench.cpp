// The road with conversion on both sides: the sample client sends 49-byte
// order records, the routing exit names the map, the server's conversion
// exit hands the server XML and converts its XML answer back; beside it the
// same road, exits and directory with a 49-byte request in a format the
// server accepts as it is (no conversion). One client process, one server
// thread, over the embedded queue manager, with the sample directory and
// repository that scripts/bench imports (BENCH_SAMPLE_PYLDIR; without it the
// rows are skipped). The row's time is the time per request. The converted
// road runs once more with the same sample directory loaded into a
// throw-away slapd (BENCH_SAMPLE_LDAP_PYLDIR), beside the LDIF file's row:
// once the caches are warm, the server should cost the road next to nothing.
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

// A run's first request loads and compiles the maps (about 7 ms here): at
// 1000 requests that start still added a sixth to the converted row.
constexpr long kDefaultRequests = 5000;

// The road's shape and the setting that names its directory.
struct Road {
  bool converted;
  const char* directorySetting;
  const char* folder;
};

void oneClient(benchmark::State& state, Road road) {
  const bool converted = road.converted;
  const std::string directory = bench::setting(road.directorySetting);
  if (directory.empty()) {
    state.SkipWithError(std::string(road.directorySetting)
                            .append(" names no sample directory (scripts/bench --only ils)")
                            .c_str());
    return;
  }
  const std::string configured = bench::setting("BENCH_ROAD_REQUESTS");
  const std::string requests = configured.empty() ? std::to_string(kDefaultRequests) : configured;
  const std::string folder = road::queueManagerFolder() + "/" + road.folder;
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The server insists on the format it should see: XML, or the bytes
    // format that needs no conversion.
    std::vector<std::string> client{BENCH_SAMPLES_DIR "/pyl_sample_client", "-n", requests};
    if (converted)
      client.push_back("-o");
    else
      client.insert(client.end(), {"-b", "49"});
    const JobResult job = runJob({BENCH_SAMPLES_DIR "/pyl_sample_server", "-t", "1", "-n", requests,
                                  "-f", converted ? "ORDERXML" : "DEMOREQ"},
                                 {client}, childEnvironment(folder, directory), folder);
    if (!recordJob(state, job, folder)) return;
    if (converted) state.counters["conversions/s"] = 2 * job.perSecond;
  }
  std::filesystem::remove_all(folder);
}

const bool registered = [] {
  const struct {
    const char* name;
    Road road;
  } rows[] = {
      {"ils/road/converted", {true, "BENCH_SAMPLE_PYLDIR", "ils-converted"}},
      {"ils/road/plain", {false, "BENCH_SAMPLE_PYLDIR", "ils-plain"}},
      {"ils/road/converted-slapd", {true, "BENCH_SAMPLE_LDAP_PYLDIR", "ils-converted-slapd"}},
  };
  for (const auto& row : rows)
    benchmark::RegisterBenchmark(row.name, oneClient, row.road)
        ->Iterations(1)
        ->Repetitions(3)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  bench::addComparison(
      "road with the inline services: time per request of a 49-byte order record converted to "
      "XML for the server and its XML answer back (peer: the same road, a 49-byte request the "
      "server takes as it is)",
      "ils/road/converted", "ils/road/plain", bench::Quantity::Time);
  bench::addComparison(
      "the same converted road with the sample directory in a throw-away slapd: time per request "
      "(peer: the road over the LDIF file; goal: at most 1.5)",
      "ils/road/converted-slapd", "ils/road/converted", bench::Quantity::Time);
  return true;
}();

}  // namespace
