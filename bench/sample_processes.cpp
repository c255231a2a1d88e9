/*
 * Runs one server and several client processes as a single measured job and turns their printed
 * summaries and resource usage into one result. Every process writes to its own file in the job's
 * folder, and those files are the only channel back: the server's is polled for its ready line,
 * the clients' are parsed after they exit. runJob must finish before recordJob, which hands the
 * figures to the benchmark or skips the iteration. The environment builders supply what the
 * processes are started with.
 */
#include "sample_processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

extern char** environ;

namespace sample_processes {
namespace {

struct ClientReport {
  long answered = 0;
  double medianMicros = 0;
  double p99Micros = 0;
  double perSecond = 0;
};

// Starts `arguments` with its output in `outputFile`; the process id, or -1.
pid_t start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& outputFile) {
  // These arrays only borrow the strings' buffers, so both vectors must stay unchanged until
  // posix_spawn returns. The null pointer at the end of each marks its length.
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
  // File actions run in the order they were added: stdout must already point at the file when
  // stderr is made a copy of it, or stderr would go to the parent's stdout.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  // argv[0] is taken as a path, with no search through PATH. Failure comes back as a nonzero error
  // number.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

double secondsOf(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Waits for the process and adds the CPU time it used to `cpuSeconds`.
bool exitedCleanly(pid_t pid, double& cpuSeconds) {
  int status = 0;
  rusage usage{};
  // The check on pid comes first because wait4 with -1 would wait for any child and could reap
  // another process of the job. Unlike getrusage for all children, wait4 reports the usage of the
  // one process it reaped.
  if (pid <= 0 || wait4(pid, &status, 0, &usage) != pid) return false;
  // The time is added before the status is judged, so a process that failed still counts.
  cpuSeconds += secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool saysReady(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  // Just the first line is examined, so the server has to print its ready message before anything
  // else.
  return std::getline(in, line) && line.find("ready") != std::string::npos;
}

// The client's summary line: "sent S, answered A, lost L, refused R, failed
// F; round trip median M us, 99th percentile P us; R requests/s".
bool readReport(const std::string& file, ClientReport& report) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    long sent = 0, lost = 0, refused = 0, failed = 0;
    // Lines that do not yield all eight numbers are passed over, and the first that does decides
    // the result. Such lines may still leave values in the report, so it is meaningful only when
    // true is returned.
    if (std::sscanf(line.c_str(),
                    "sent %ld, answered %ld, lost %ld, refused %ld, failed %ld; round trip "
                    "median %lf us, 99th percentile %lf us; %lf requests/s",
                    &sent, &report.answered, &lost, &refused, &failed, &report.medianMicros,
                    &report.p99Micros, &report.perSecond) == 8)
      return lost == 0 && refused == 0 && failed == 0 && report.answered == sent;
  }
  return false;
}

// Our environment with the settings in place of ours of the same names.
std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& settings) {
  std::vector<std::string> out;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // The comparison includes the equals sign, so a name does not match a longer one that begins
    // with it: for PYLDIR the first seven characters of PYLDIREXITS=pylldap are PYLDIRE, not
    // PYLDIR=, and the entry stays.
    const bool replaced = std::any_of(settings.begin(), settings.end(), [&](const auto& s) {
      return text.compare(0, s.first.size() + 1, s.first + "=") == 0;
    });
    if (!replaced) out.push_back(text);
  }
  for (const auto& [name, value] : settings) out.push_back(name + "=" + value);
  return out;
}

std::vector<std::pair<std::string, std::string>> sampleSettings(const std::string& folder) {
  return {{"PYLNODENAME", "DEMONODE"},
          {"PYLMQS_QMGR", "DEMOQM"},
          {"PYLMQS_QMGRDIR", folder},
          {"NLS1_LOCALEDIR", "/usr/share/locale"},
          {"ORVANE_QUVO_LIBPATH", BENCH_PLUGIN_PATH}};
}

}  // namespace

std::vector<std::string> childEnvironment(const std::string& folder) {
  auto settings = sampleSettings(folder);
  settings.insert(settings.end(), {{"PYLDIREXITS", "pyltestfixdir"},
                                   {"PYL_FIXTURE_DIRECTORY", BENCH_SAMPLE_DIRECTORY}});
  return environmentWith(settings);
}

std::vector<std::string> childEnvironment(const std::string& folder, const std::string& directory) {
  auto settings = sampleSettings(folder);
  settings.insert(settings.end(), {{"PYLDIREXITS", "pylldap"}, {"PYLDIR", directory}});
  return environmentWith(settings);
}

pid_t startProcess(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::string& outputFile) {
  return start(arguments, environment, outputFile);
}

JobResult runJob(const std::vector<std::string>& server,
                 const std::vector<std::vector<std::string>>& clients,
                 const std::vector<std::string>& environment, const std::string& folder) {
  JobResult result;
  // The loop below looks for the ready line at most 600 times, 100 ms apart, so it holds the
  // clients back for about a minute at the longest.
  const pid_t serverPid = start(server, environment, folder + "/server.out");
  // Clients start once the server's connections are open.
  for (int wait = 0; serverPid > 0 && wait < 600 && !saysReady(folder + "/server.out"); ++wait)
    usleep(100000);
  std::vector<pid_t> clientPids;
  for (size_t c = 0; c < clients.size(); ++c)
    clientPids.push_back(start(clients[c], environment, folder + "/client-" + std::to_string(c)));
  bool clean = serverPid > 0;
  // The call stands to the left of && so that every client is waited for even after one has
  // failed; the other order would leave processes unreaped.
  for (pid_t client : clientPids) clean = exitedCleanly(client, result.clientCpuSeconds) && clean;
  // Nothing here signals the server, so its command must be one that ends by itself once the
  // clients are served.
  clean = exitedCleanly(serverPid, result.serverCpuSeconds) && clean;
  std::vector<double> medians;
  // Rates add up across clients, while the 99th percentile keeps the worst one. The loop stops at
  // the first unusable report, leaving partial figures in a result that is not clean.
  for (size_t c = 0; clean && c < clients.size(); ++c) {
    ClientReport report;
    clean = readReport(folder + "/client-" + std::to_string(c), report);
    result.perSecond += report.perSecond;
    result.p99Micros = std::max(result.p99Micros, report.p99Micros);
    medians.push_back(report.medianMicros);
  }
  // A clean result has a positive rate, which recordJob relies on when it divides by it.
  result.clean = clean && result.perSecond > 0;
  if (!medians.empty()) {
    std::sort(medians.begin(), medians.end());
    // With an even count this is the upper of the two middle values: for four clients, index 2,
    // the third smallest.
    result.medianMicros = medians[medians.size() / 2];
  }
  return result;
}

bool recordJob(benchmark::State& state, const JobResult& job, const std::string& folder) {
  if (!job.clean) {
    state.SkipWithError(("a sample process failed; its output is in " + folder).c_str());
    return false;
  }
  // The time per request across all clients together: 20000 requests/s gives 50 microseconds. It
  // takes effect for benchmarks registered with manual time.
  state.SetIterationTime(1.0 / job.perSecond);
  state.counters["requests/s"] = job.perSecond;
  state.counters["median_us"] = job.medianMicros;
  state.counters["p99_us"] = job.p99Micros;
  return true;
}

}  // namespace sample_processes
