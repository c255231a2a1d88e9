// The sample programs' 1-KB request and response with the monitoring exit
// loaded in both, reporting every put and get and the client's end-to-end
// records to the test agent, which drains them; beside it the same job over
// the same directory exit without the monitoring exit (the floor), and the
// job with the exit but without an agent, or with a killed agent's anchor. One
// client process, one server thread, over the embedded queue manager, on the
// CPUs the benchmark was given. The four jobs run in rounds, one after the
// other in an order that turns each round, so that a change of load meets
// every job alike; each row gives its job's medians over the rounds. The
// row's time is the wall time per request; beside it the client's and the
// server's CPU time per request, from a long and a short run of the job, so
// that the processes' start and end fall out. On a busy machine the CPU time
// shows the road's cost where the wall time shows the scheduler's.
// The agent rows: the same monitored job at full speed, each process on a
// CPU of its own, drained by the agent juqapipe itself or by the test
// agent; the row's time is the agent's CPU time per request, and `lost`
// counts the records a full ring lost (the agent's error log).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comparison.h"
#include "oslayer/named_object.h"
#include "road_env.h"
#include "run_env.h"
#include "sample_processes.h"
#include "vela_test/named_objects.h"

namespace {

using namespace sample_processes;

// Enough that the start (the agent's first waits, the first records) weighs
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

// The job with `requests` requests, as the row has it.
JobResult roadJob(const Row& row, long requests, const std::string& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::vector<std::string> environment =
      childEnvironment(folder, writeDirectory(folder, row.agent != Agent::noExit));
  const std::string instance = "B" + std::to_string(getpid()) + row.instanceMark;
  environment.push_back("HOZINSTANCE=" + instance);
  pid_t agent = -1;
  if (row.agent == Agent::live || row.agent == Agent::dead) {
    agent = startProcess({BENCH_TEST_AGENT}, environment, folder + "/agent.out");
    if (agent < 0 || !agentReady(folder + "/agent.out")) {
      if (agent > 0) kill(agent, SIGKILL), waitpid(agent, nullptr, 0);
      vela_test::removeInstanceObjects(instance);
      return {};
    }
  }
  if (row.agent == Agent::dead) {
    // Killed, it leaves its anchor behind for the exits to find.
    kill(agent, SIGKILL);
    waitpid(agent, nullptr, 0);
    agent = -1;
  }
  const std::string count = std::to_string(requests);
  const JobResult job = runJob(
      {BENCH_SAMPLES_DIR "/pyl_sample_server", "-t", "1", "-n", count},
      {{BENCH_SAMPLES_DIR "/pyl_sample_client", "-n", count, "-b", "1024"}}, environment, folder);
  if (agent > 0) {
    kill(agent, SIGTERM);
    waitpid(agent, nullptr, 0);
  }
  vela_test::removeInstanceObjects(instance);
  return job;
}

const Row kRoadRows[] = {{"monitoring/road/exit", "/monitoring-exit", 'M', Agent::live},
                         {"monitoring/road/noagent", "/monitoring-noagent", 'N', Agent::none},
                         {"monitoring/road/deadagent", "/monitoring-deadagent", 'D', Agent::dead},
                         {"monitoring/road/floor", "/monitoring-floor", 'F', Agent::noExit}};
constexpr size_t kRoadJobs = std::size(kRoadRows);
constexpr size_t kLiveRoad = 0;  // the peer of the rows' ratios
constexpr size_t kRounds = 9;

// One job's figures in each round.
struct RoadFigures {
  std::vector<double> perSecond, medianMicros, p99Micros, clientCpuMicros, serverCpuMicros,
      cpuMicros;
};

struct RoadRounds {
  std::string failure;  // empty when every job ran cleanly
  RoadFigures jobs[kRoadJobs];
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Microseconds of CPU a request beyond the short run's.
double cpuMicrosPerRequest(double longSeconds, double shortSeconds, long longCount,
                           long shortCount) {
  return (longSeconds - shortSeconds) * 1e6 / static_cast<double>(longCount - shortCount);
}

RoadRounds runRounds() {
  RoadRounds rounds;
  const std::string configured = bench::setting("BENCH_ROAD_REQUESTS");
  const bool counted = !configured.empty() && configured.size() < 10 &&
                       configured.find_first_not_of("0123456789") == std::string::npos;
  const long requests = configured.empty() ? kDefaultRequests : counted ? std::stol(configured) : 0;
  // A tenth of the requests: start and end weigh as in the long run.
  const long shortRequests = requests / 10;
  if (shortRequests < 1) {
    rounds.failure = "BENCH_ROAD_REQUESTS takes a count of 10 or more";
    return rounds;
  }
  for (size_t round = 0; round < kRounds; ++round) {
    for (size_t turn = 0; turn < kRoadJobs; ++turn) {
      const size_t index = (round + turn) % kRoadJobs;
      const Row& row = kRoadRows[index];
      const std::string folder = road::queueManagerFolder() + row.folder;
      const JobResult brief = roadJob(row, shortRequests, folder);
      const JobResult job = brief.clean ? roadJob(row, requests, folder) : brief;
      if (!job.clean) {
        rounds.failure = std::string(row.name) + ": a process of the job failed; see " + folder;
        return rounds;
      }
      std::filesystem::remove_all(folder);
      RoadFigures& figures = rounds.jobs[index];
      const double client = cpuMicrosPerRequest(job.clientCpuSeconds, brief.clientCpuSeconds,
                                                requests, shortRequests);
      const double server = cpuMicrosPerRequest(job.serverCpuSeconds, brief.serverCpuSeconds,
                                                requests, shortRequests);
      figures.perSecond.push_back(job.perSecond);
      figures.medianMicros.push_back(job.medianMicros);
      figures.p99Micros.push_back(job.p99Micros);
      figures.clientCpuMicros.push_back(client);
      figures.serverCpuMicros.push_back(server);
      figures.cpuMicros.push_back(client + server);
    }
  }
  return rounds;
}

// The rounds run once, for whichever road row comes first.
const RoadRounds& roadRounds() {
  static const RoadRounds rounds = runRounds();
  return rounds;
}

void roadRow(benchmark::State& state, size_t index) {
  for (auto _ : state) {
    const RoadRounds& rounds = roadRounds();
    if (!rounds.failure.empty()) {
      state.SkipWithError(rounds.failure.c_str());
      return;
    }
    const RoadFigures& figures = rounds.jobs[index];
    state.SetIterationTime(1.0 / median(figures.perSecond));
    state.counters["requests/s"] = median(figures.perSecond);
    state.counters["median_us"] = median(figures.medianMicros);
    state.counters["p99_us"] = median(figures.p99Micros);
    state.counters["client_cpu_us"] = median(figures.clientCpuMicros);
    state.counters["server_cpu_us"] = median(figures.serverCpuMicros);
    state.counters["cpu_us"] = median(figures.cpuMicros);
    // Against the live road of the same round: a load that changes from
    // round to round falls out of each ratio.
    std::vector<double> ratios;
    for (size_t round = 0; round < figures.cpuMicros.size(); ++round)
      ratios.push_back(figures.cpuMicros[round] / rounds.jobs[kLiveRoad].cpuMicros[round]);
    state.counters["cpu_vs_exit"] = median(ratios);
  }
}

// Enough requests that the agent's start weighs nothing beside them.
constexpr long kAgentRequests = 20000;

// User and system seconds a running process has used (/proc), -1 when gone.
double cpuSecondsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waits (bounded) until the agent's CPU time stops growing: it has read
// what the ended processes left.
double drainedCpu(pid_t agent) {
  double last = cpuSecondsOf(agent);
  for (int quiet = 0, turns = 0; quiet < 3 && turns < 100; ++turns) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double now = cpuSecondsOf(agent);
    quiet = now == last ? quiet + 1 : 0;
    last = now;
  }
  return last;
}

// The command on one CPU of its own (the n-th, when the machine has it).
std::vector<std::string> onCpu(int n, std::vector<std::string> command) {
  cpu_set_t mine;
  if (sched_getaffinity(0, sizeof mine, &mine) != 0 || CPU_COUNT(&mine) < 3) return command;
  int seen = -1;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &mine) || ++seen != n) continue;
    command.insert(command.begin(), {"/usr/bin/taskset", "-c", std::to_string(cpu)});
    break;
  }
  return command;
}

// The published anchor: the agent serves inline services from then on.
bool anchorPublished(const std::string& instance, pid_t agent) {
  for (int wait = 0; wait < 600; ++wait) {
    if (osl::NamedObjectPath("WYNAVO" + instance).probe() != ENOENT) return true;
    if (cpuSecondsOf(agent) < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

size_t linesHolding(const std::string& path, const std::string& text) {
  std::ifstream in(path);
  size_t count = 0;
  for (std::string line; std::getline(in, line);) count += line.find(text) != std::string::npos;
  return count;
}

void agentDrains(benchmark::State& state, bool juqapipe) {
  const std::string configured = bench::setting("BENCH_ROAD_REQUESTS");
  const std::string requests = configured.empty() ? std::to_string(kAgentRequests) : configured;
  const std::string folder =
      road::queueManagerFolder() + (juqapipe ? "/monitoring-juqapipe" : "/monitoring-testagent");
  double lost = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::vector<std::string> environment = childEnvironment(folder, writeDirectory(folder, true));
    const std::string instance = "B" + std::to_string(getpid()) + (juqapipe ? "J" : "T");
    environment.insert(environment.end(), {"HOZINSTANCE=" + instance, "ORVANE_HOME=" + folder,
                                           "ORVANE_QUVO_HOME=" + folder, "AGENTFW_PORT=0"});
    const pid_t agent =
        juqapipe
            ? startProcess(onCpu(0, {BENCH_JUQAPIPE, "fast"}), environment, folder + "/agent.out")
            : startProcess(onCpu(0, {BENCH_TEST_AGENT}), environment, folder + "/agent.out");
    const bool up = agent > 0 && (juqapipe ? anchorPublished(instance, agent)
                                           : agentReady(folder + "/agent.out"));
    if (!up) {
      if (agent > 0) kill(agent, SIGKILL), waitpid(agent, nullptr, 0);
      state.SkipWithError("the agent did not start");
      return;
    }
    const double before = cpuSecondsOf(agent);
    const JobResult job =
        runJob(onCpu(1, {BENCH_SAMPLES_DIR "/pyl_sample_server", "-t", "1", "-n", requests}),
               {onCpu(2, {BENCH_SAMPLES_DIR "/pyl_sample_client", "-n", requests, "-b", "1024"})},
               environment, folder);
    const double used = drainedCpu(agent) - before;
    kill(agent, SIGTERM);
    waitpid(agent, nullptr, 0);
    vela_test::removeInstanceObjects(instance);
    if (!job.clean) {
      state.SkipWithError(("a sample process failed; its output is in " + folder).c_str());
      return;
    }
    state.SetIterationTime(used / std::stod(requests));
    lost += static_cast<double>(linesHolding(folder + "/logs/HOZXCERR.log", "NOROOM"));
    state.counters["requests/s"] = job.perSecond;
  }
  state.counters["lost"] = lost;
  std::filesystem::remove_all(folder);
}

const bool registered = [] {
  for (size_t index = 0; index < kRoadJobs; ++index)
    benchmark::RegisterBenchmark(kRoadRows[index].name, roadRow, index)
        ->Iterations(1)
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
  bench::addCounter(
      "the job with the exit loaded in both and the test agent draining: the client's and the "
      "server's CPU µs per request, start and end left out (peer: the same job without the "
      "exit)",
      "monitoring/road/exit", "monitoring/road/floor", "cpu_us");
  bench::addCounter(
      "the same job with the exit loaded and no agent running: the client's and the server's CPU "
      "µs per request (peer: with the agent draining; goal: within 1.1 times)",
      "monitoring/road/noagent", "monitoring/road/exit", "cpu_us");
  bench::addCounter(
      "the same job with the exit loaded and a killed agent's anchor left behind: the client's "
      "and the server's CPU µs per request (peer: with the agent draining; goal: within 1.1 "
      "times)",
      "monitoring/road/deadagent", "monitoring/road/exit", "cpu_us");
  bench::addCounter(
      "no agent running: the CPU µs per request against the agent-draining job's of the same "
      "round, median of the rounds (goal: within 1.1)",
      "monitoring/road/noagent", "", "cpu_vs_exit");
  bench::addCounter(
      "a killed agent's anchor left behind: the CPU µs per request against the agent-draining "
      "job's of the same round, median of the rounds (goal: within 1.1)",
      "monitoring/road/deadagent", "", "cpu_vs_exit");
  for (bool juqapipe : {true, false})
    benchmark::RegisterBenchmark(juqapipe ? "monitoring/agent/juqapipe" : "monitoring/agent/test",
                                 agentDrains, juqapipe)
        ->Iterations(1)
        ->Repetitions(5)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  bench::addComparison(
      "The agent draining the monitored pair at full speed (20,000 1-KB requests by default, each "
      "process on a CPU of its own): juqapipe's CPU time per request (peer: the test agent's)",
      "monitoring/agent/juqapipe", "monitoring/agent/test", bench::Quantity::Time);
  return true;
}();

}  // namespace
