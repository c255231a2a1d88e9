// The sample programs' 1-KB request and response with the monitoring exit
// loaded in both, reporting every put and get and the client's end-to-end
// records to the test agent, which drains them; beside it the same job over
// the same directory exit without the monitoring exit (the floor), and the
// job with the exit but without an agent, or with a killed agent's anchor. One
// client process, one server thread, over the embedded queue manager. The
// row's time is the time per request.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "comparison.h"
#include "road_env.h"
#include "run_env.h"
#include "sample_processes.h"
#include "vela_test/named_objects.h"

namespace {

using namespace sample_processes;

// Enough that the start (the agent's first naps, the first records) weighs
// little in the time per request.
constexpr long kDefaultRequests = 5000;

// The sample configuration, with the exit on both elements when asked; both
// elements report performance in detail either way.
std::string writeDirectory(const std::string& folder, bool monitored) {
  std::ifstream in(std::string(BENCH_SOURCE_SAMPLES) + "/sample.ldif");
  const std::string path = folder + "/monitoring.ldif";
  std::ofstream out(path);
  std::string line;
  while (std::getline(in, line)) {
    out << line << (monitored && line.rfind("inlineservice: pylmqs5", 0) == 0 ? " hozspipe" : "")
        << "\n";
    if (line.rfind("inlineservice: ", 0) == 0) out << "perfcontrol: detail\n";
  }
  return "file://" + path + "/cn=context,o=demo";
}

bool agentReady(const std::string& output) {
  for (int wait = 0; wait < 600; ++wait) {
    std::ifstream in(output);
    std::string line;
    while (std::getline(in, line))
      if (line == "ready") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// What the exit finds: an agent that drains, no agent, or the anchor of an
// agent that was killed; or no exit at all (the floor).
enum class Agent { live, none, dead, noExit };

struct Row {
  const char* name;
  const char* folder;
  char instanceMark;
  Agent agent;
};

void oneClient(benchmark::State& state, Row row) {
  const std::string configured = bench::setting("BENCH_ROAD_REQUESTS");
  const std::string requests = configured.empty() ? std::to_string(kDefaultRequests) : configured;
  const std::string folder = road::queueManagerFolder() + row.folder;
  const bool monitored = row.agent != Agent::noExit;
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::vector<std::string> environment =
        childEnvironment(folder, writeDirectory(folder, monitored));
    const std::string instance = "B" + std::to_string(getpid()) + row.instanceMark;
    environment.push_back("HOZINSTANCE=" + instance);
    pid_t agent = -1;
    if (row.agent == Agent::live || row.agent == Agent::dead) {
      agent = startProcess({BENCH_TEST_AGENT}, environment, folder + "/agent.out");
      if (agent < 0 || !agentReady(folder + "/agent.out")) {
        state.SkipWithError("the test agent did not start");
        return;
      }
    }
    if (row.agent == Agent::dead) {
      // Killed, it leaves its anchor behind for the exits to find.
      kill(agent, SIGKILL);
      waitpid(agent, nullptr, 0);
      agent = -1;
    }
    const JobResult job =
        runJob({BENCH_SAMPLES_DIR "/pyl_sample_server", "-t", "1", "-n", requests},
               {{BENCH_SAMPLES_DIR "/pyl_sample_client", "-n", requests, "-b", "1024"}},
               environment, folder);
    if (agent > 0) {
      kill(agent, SIGTERM);
      waitpid(agent, nullptr, 0);
    }
    vela_test::removeInstanceObjects(instance);
    if (!recordJob(state, job, folder)) return;
  }
  std::filesystem::remove_all(folder);
}

const bool registered = [] {
  const Row rows[] = {{"monitoring/road/exit", "/monitoring-exit", 'M', Agent::live},
                      {"monitoring/road/noagent", "/monitoring-noagent", 'N', Agent::none},
                      {"monitoring/road/deadagent", "/monitoring-deadagent", 'D', Agent::dead},
                      {"monitoring/road/floor", "/monitoring-floor", 'F', Agent::noExit}};
  for (const Row& row : rows)
    benchmark::RegisterBenchmark(row.name, oneClient, row)
        ->Iterations(1)
        ->Repetitions(7)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  bench::addComparison(
      "1-KB request and response of the sample programs with the monitoring exit loaded in both "
      "and the test agent draining their records: time per request (peer: the same job without "
      "the exit)",
      "monitoring/road/exit", "monitoring/road/floor", bench::Quantity::Time);
  bench::addComparison(
      "the same job with the exit loaded and no agent running: time per request (peer: with the "
      "agent draining; goal: within 1.1 times)",
      "monitoring/road/noagent", "monitoring/road/exit", bench::Quantity::Time);
  bench::addComparison(
      "the same job with the exit loaded and a killed agent's anchor left behind: time per "
      "request (peer: with the agent draining; goal: within 1.1 times)",
      "monitoring/road/deadagent", "monitoring/road/exit", bench::Quantity::Time);
  return true;
}();

}  // namespace
