// The road with separate processes: 1, 2 and 4 sample client processes
// against a sample server of as many threads, over the embedded queue
// manager, 1-KB requests, persistent and not. Each client reports its
// requests per second and round-trip percentiles; the row's time is the
// time per request of all clients together (1 / the sum of their rates).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "comparison.h"
#include "road_env.h"
#include "run_env.h"

extern char** environ;

namespace {

constexpr long kDefaultRequests = 300;

struct ClientReport {
  long answered = 0;
  double medianMicros = 0;
  double p99Micros = 0;
  double perSecond = 0;
};

// The children's environment: ours, with the sample configuration's
// settings and the run's queue-manager folder.
std::vector<std::string> childEnvironment(const std::string& folder) {
  const std::vector<std::pair<std::string, std::string>> settings = {
      {"PYLDIREXITS", "pyltestfixdir"},
      {"PYL_FIXTURE_DIRECTORY", BENCH_SAMPLE_DIRECTORY},
      {"PYLNODENAME", "DEMONODE"},
      {"PYLMQS_QMGR", "DEMOQM"},
      {"PYLMQS_QMGRDIR", folder},
      {"NLS1_LOCALEDIR", "/usr/share/locale"},
      {"ORVANE_QUVO_LIBPATH", BENCH_PLUGIN_PATH}};
  std::vector<std::string> out;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const bool replaced = std::any_of(settings.begin(), settings.end(), [&](const auto& s) {
      return text.compare(0, s.first.size() + 1, s.first + "=") == 0;
    });
    if (!replaced) out.push_back(text);
  }
  for (const auto& [name, value] : settings) out.push_back(name + "=" + value);
  return out;
}

// Starts `arguments` with its output in `outputFile`; the process id, or -1.
pid_t start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& outputFile) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool exitedCleanly(pid_t pid) {
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

bool saysReady(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  return std::getline(in, line) && line.find("ready") != std::string::npos;
}

// The client's summary line: "sent S, answered A, lost L, refused R, failed
// F; round trip median M us, 99th percentile P us; R requests/s".
bool readReport(const std::string& file, ClientReport& report) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    long sent = 0, lost = 0, refused = 0, failed = 0;
    if (std::sscanf(line.c_str(),
                    "sent %ld, answered %ld, lost %ld, refused %ld, failed %ld; round trip "
                    "median %lf us, 99th percentile %lf us; %lf requests/s",
                    &sent, &report.answered, &lost, &refused, &failed, &report.medianMicros,
                    &report.p99Micros, &report.perSecond) == 8)
      return lost == 0 && refused == 0 && failed == 0 && report.answered == sent;
  }
  return false;
}

void clientsAgainstServer(benchmark::State& state, int processes, bool persistent) {
  const std::string configured = bench::setting("BENCH_ROAD_REQUESTS");
  const long requests = configured.empty() ? kDefaultRequests : std::stol(configured);
  const std::string folder = road::queueManagerFolder() + "/processes-" +
                             std::to_string(processes) + (persistent ? "-p" : "-n");
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::vector<std::string> environment = childEnvironment(folder);
    const pid_t server =
        start({BENCH_SAMPLES_DIR "/pyl_sample_server", "-t", std::to_string(processes), "-n",
               std::to_string(requests * processes)},
              environment, folder + "/server.out");
    // Clients start once the server's connections are open.
    for (int wait = 0; server > 0 && wait < 300 && !saysReady(folder + "/server.out"); ++wait)
      usleep(100000);
    std::vector<pid_t> clients;
    for (int c = 0; c < processes; ++c) {
      std::vector<std::string> arguments = {BENCH_SAMPLES_DIR "/pyl_sample_client", "-n",
                                            std::to_string(requests), "-b", "1024"};
      if (persistent) arguments.push_back("-p");
      clients.push_back(start(arguments, environment, folder + "/client-" + std::to_string(c)));
    }
    bool clean = server > 0;
    for (pid_t client : clients) clean = exitedCleanly(client) && clean;
    clean = exitedCleanly(server) && clean;
    double perSecond = 0, worstP99 = 0;
    std::vector<double> medians;
    for (int c = 0; clean && c < processes; ++c) {
      ClientReport report;
      clean = readReport(folder + "/client-" + std::to_string(c), report);
      perSecond += report.perSecond;
      worstP99 = std::max(worstP99, report.p99Micros);
      medians.push_back(report.medianMicros);
    }
    if (!clean || perSecond <= 0) {
      state.SkipWithError(("a sample process failed; its output is in " + folder).c_str());
      return;
    }
    std::sort(medians.begin(), medians.end());
    state.SetIterationTime(1.0 / perSecond);
    state.counters["requests/s"] = perSecond;
    state.counters["median_us"] = medians[medians.size() / 2];
    state.counters["p99_us"] = worstP99;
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
