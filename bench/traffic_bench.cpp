// The traffic client as a load driver: its requests per second against the
// sample server beside the sample client's against the same server on the
// same embedded queue manager, both over the directory exit reading the
// sample configuration. 256-byte requests, one client process, one server
// thread. The row's time is the time per request (1 / requests per second).
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "comparison.h"
#include "run_env.h"
#include "test_directory.h"
#include "vela_test/peer_processes.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr long kDefaultRequests = 500;

// An unset and an empty variable both give the default; text that does not start with a number
// makes std::stol throw.
long requestsPerRun() {
  const std::string configured = bench::setting("BENCH_TRAFFIC_REQUESTS");
  return configured.empty() ? kDefaultRequests : std::stol(configured);
}

// The rate a client's output gives; 0 when it has none.
double rateOf(const std::string& output, bool traffic) {
  for (size_t at = 0; at < output.size();) {
    // On a last line without a newline, end is npos and the count passed to substr is huge; substr
    // cuts it at the end of the text, and the next step ends the loop.
    const size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end - at);
    at = end == std::string::npos ? output.size() : end + 1;
    double rate = 0;
    // The rate is read as two whole numbers around the point, which is right only for exactly
    // three decimals: 1250.075 gives 1250 and 75, and 75 / 1000 restores .075.
    long whole = 0, thousandths = 0, seconds = 0, millis = 0;
    if (traffic &&
        std::sscanf(line.c_str(),
                    "Elapsed Time = %ld.%ld Seconds.  Transaction Rate = %ld.%ld Msg/sec", &seconds,
                    &millis, &whole, &thousandths) == 4)
      return static_cast<double>(whole) + static_cast<double>(thousandths) / 1000;
    // The marker includes the semicolon, so it skips the median, which is followed by a comma, and
    // lands just before the rate.
    const size_t marker = line.find("us; ");
    if (!traffic && marker != std::string::npos &&
        std::sscanf(line.c_str() + marker, "us; %lf requests/s", &rate) == 1)
      return rate;
  }
  return 0;
}

// Both rows share this path; the flag changes the client command, the pattern its output is parsed
// with and the folder's name.
void clientAgainstServer(benchmark::State& state, bool traffic) {
  const long requests = requestsPerRun();
  // The process id and the suffix keep concurrent runs and the two rows out of each other's files.
  const std::string folder = fs::temp_directory_path().string() + "/quvo-traffic-bench-" +
                             std::to_string(getpid()) + (traffic ? "-hozclnt" : "-sample");
  for (auto _ : state) {
    if (!sample_test::prepareSampleRun(SAMPLE_LDIF, folder)) {
      state.SkipWithError("the sample directory cannot be written");
      return;
    }
    setenv("ORVANE_QUVO_LIBPATH", BENCH_PLUGIN_PATH, 1);
    vela_test::PeerProcesses peers(folder);
    // The server and whichever client runs are given the same request count, so the two commands
    // have to be changed together.
    const pid_t server = peers.start("server", {BENCH_SAMPLES_DIR "/pyl_sample_server", "-t", "1",
                                                "-n", std::to_string(requests)});
    if (!peers.waitForOutput(server, "server", "ready", 120s)) {
      state.SkipWithError("the sample server did not start");
      return;
    }
    const std::vector<std::string> client =
        traffic ? std::vector<std::string>{BENCH_BIN_DIR "/hozclnt",
                                           "-q",
                                           "-i",
                                           "0",
                                           "-t",
                                           "10",
                                           "-c",
                                           std::to_string(requests),
                                           "DEMOCLIENT",
                                           "DEMOSERVICE",
                                           "DEMOPUT"}
                : std::vector<std::string>{BENCH_SAMPLES_DIR "/pyl_sample_client", "-n",
                                           std::to_string(requests), "-b", "256"};
    const int status = peers.finish(peers.start("client", client));
    const double rate = rateOf(peers.output("client"), traffic);
    peers.finish(server);
    // A client that exits with 0 but prints no recognizable rate also counts as failed, since
    // rateOf then returns 0. This keeps the division below away from zero.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || rate <= 0) {
      state.SkipWithError(("the client failed; its output stays in " + folder).c_str());
      return;
    }
    // The inverse of the rate, in seconds: 2000 requests/s is recorded as 0.0005, shown as 500
    // microseconds.
    state.SetIterationTime(1.0 / rate);
    state.counters["requests/s"] = rate;
  }
  // The error paths return before this point, so the folder named in the failure message is still
  // there to look at.
  fs::remove_all(folder);
}

// Initializing this constant registers both rows before main runs. Manual time is required because
// the loop also covers preparing the folder and starting the server, which must not count.
const bool registered = [] {
  for (bool traffic : {false, true})
    benchmark::RegisterBenchmark(traffic ? "traffic/hozclnt" : "traffic/sample_client",
                                 clientAgainstServer, traffic)
        ->Iterations(1)
        ->Repetitions(3)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  // The two row names must match those registered above exactly. The bound follows from time being
  // the inverse of rate: 1 / 0.9 is about 1.11.
  bench::addComparison(
      "traffic: time per 256-byte request of hozclnt against the sample server (peer: the "
      "sample client; at most 1.11 keeps 0.9 of its requests per second)",
      "traffic/hozclnt", "traffic/sample_client", bench::Quantity::Time);
  return true;
}();

}  // namespace
