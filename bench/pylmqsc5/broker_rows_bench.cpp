// The broker exit against plain rabbitmq-c: the sample job (a 1-KB request
// and its response) through the function API over pylmqsc5 (the sample
// client and server processes, configured by the sample LDIF with the
// transport name changed), and the same job by plain_peer processes
// straight on rabbitmq-c, on the same throw-away broker (RABBITMQ_ENV_FILE,
// started by scripts/bench). 1 and 4 clients, persistent and not. Each
// row's time is the time per request of all clients together.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comparison.h"
#include "run_env.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr long kDefaultRequests = 300;

// A home with the sample configuration on the broker exit; the broker's
// settings go to the children through their environment.
std::string prepareHome(const std::string& tag) {
  const std::string home = fs::temp_directory_path() / ("pylmqsc5-bench-" + tag);
  fs::remove_all(home);
  fs::create_directories(home + "/etc");
  std::ifstream in(BENCH_SAMPLE_LDIF);
  std::string ldif((std::istreambuf_iterator<char>(in)), {});
  for (size_t at; (at = ldif.find("inlineservice: pylmqs5\n")) != std::string::npos;)
    ldif.replace(at, 22, "inlineservice: pylmqsc5");
  // A queue manager of each row's own: no row finds another's queues.
  for (size_t at; (at = ldif.find("DEMOQM")) != std::string::npos;) ldif.replace(at, 6, "BQ" + tag);
  std::ofstream(home + "/etc/sample.ldif") << ldif;
  std::ofstream(home + "/etc/quvo.conf")
      << "PYLDIR=file://" << home << "/etc/sample.ldif/cn=context,o=demo\n";
  return home;
}

std::vector<std::string> childEnvironment(const std::string& home, const std::string& qmgr) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) env.push_back(*entry);
  for (const auto& [name, value] : bench::readAssignments(bench::setting("RABBITMQ_ENV_FILE")))
    if (name.starts_with("PYLMQSC_")) env.push_back(name + "=" + value);
  for (const std::string& extra :
       {"ORVANE_QUVO_HOME=" + home, "PYLFAILURETRACEDIR=" + home,
        std::string("PYLDIREXITS=pylldap"), std::string("PYLNODENAME=DEMONODE"),
        "PYLMQSC_QMGR=" + qmgr, std::string("NLS1_LOCALEDIR=/usr/share/locale"),
        std::string("ORVANE_QUVO_LIBPATH=") + BENCH_LIBRARY_DIR})
    env.push_back(extra);
  return env;
}

pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& outputFile) {
  std::vector<char*> argv, envp;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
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
  std::string text((std::istreambuf_iterator<char>(in)), {});
  return text.find("ready") != std::string::npos;
}

// Requests per second and the median round trip from a client's summary.
bool readReport(const std::string& file, double& perSecond, double& median) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    long sent = 0, answered = 0, lost = 0;
    double p99 = 0;
    if (std::sscanf(line.c_str(),
                    "sent %ld, answered %ld, lost %ld; round trip median %lf us, 99th "
                    "percentile %lf us; %lf requests/s",
                    &sent, &answered, &lost, &median, &p99, &perSecond) == 6)
      return lost == 0 && answered == sent;
  }
  return false;
}

enum class Road { FunctionApi, Plain };

void requestsOverBroker(benchmark::State& state, Road road, int clients, bool persistent) {
  const std::string configured = bench::setting("BENCH_ROAD_REQUESTS");
  const long requests = configured.empty() ? kDefaultRequests : std::stol(configured);
  if (bench::setting("RABBITMQ_ENV_FILE").empty()) {
    state.SkipWithError("no broker: scripts/bench --only pylmqsc5 starts one");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    const std::string tag = std::to_string(getpid()) + "-" + std::to_string(clients) +
                            (persistent ? "p" : "n") + (road == Road::Plain ? "r" : "f") +
                            std::to_string(++round);
    const std::string home = prepareHome(tag);
    const std::vector<std::string> env = childEnvironment(home, "BQ" + tag);
    const std::string queue = "PLAIN." + tag;
    std::vector<std::string> serverArgs =
        road == Road::Plain ? std::vector<std::string>{BENCH_PLAIN_PEER, "server", queue,
                                                       std::to_string(requests * clients)}
                            : std::vector<std::string>{BENCH_SAMPLES_DIR "/pyl_sample_server", "-t",
                                                       std::to_string(clients), "-n",
                                                       std::to_string(requests * clients)};
    if (persistent && road == Road::Plain) serverArgs.push_back("-p");
    const pid_t server = spawn(serverArgs, env, home + "/server.out");
    for (int wait = 0; server > 0 && wait < 600 && !saysReady(home + "/server.out"); ++wait)
      usleep(100000);
    std::vector<pid_t> pids;
    for (int c = 0; c < clients; ++c) {
      std::vector<std::string> args =
          road == Road::Plain
              ? std::vector<std::string>{BENCH_PLAIN_PEER, "client", queue,
                                         std::to_string(requests), "1024"}
              : std::vector<std::string>{BENCH_SAMPLES_DIR "/pyl_sample_client", "-n",
                                         std::to_string(requests), "-b", "1024"};
      if (persistent) args.push_back("-p");
      pids.push_back(spawn(args, env, home + "/client-" + std::to_string(c)));
    }
    bool clean = server > 0;
    for (pid_t pid : pids) clean = exitedCleanly(pid) && clean;
    clean = exitedCleanly(server) && clean;
    double perSecond = 0;
    std::vector<double> medians;
    for (int c = 0; clean && c < clients; ++c) {
      double rate = 0, median = 0;
      clean = readReport(home + "/client-" + std::to_string(c), rate, median);
      perSecond += rate;
      medians.push_back(median);
    }
    if (!clean || perSecond <= 0) {
      state.SkipWithError(("a process failed; its output is in " + home).c_str());
      return;
    }
    state.SetIterationTime(1.0 / perSecond);
    state.counters["requests/s"] = perSecond;
    state.counters["median_us"] = medians[medians.size() / 2];
    fs::remove_all(home);
  }
}

const bool registered = [] {
  for (bool persistent : {false, true}) {
    const std::string kind = persistent ? "persistent" : "non-persistent";
    for (int clients : {1, 4}) {
      const std::string tail = "/" + std::to_string(clients) + "/" + kind;
      for (Road road : {Road::FunctionApi, Road::Plain})
        benchmark::RegisterBenchmark(
            ((road == Road::Plain ? "pylmqsc5/plain" : "pylmqsc5/api") + tail).c_str(),
            requestsOverBroker, road, clients, persistent)
            ->Iterations(1)
            ->Repetitions(3)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
      bench::addComparison("pylmqsc5: " + kind + " 1-KB request and response, time per request " +
                               "of " + std::to_string(clients) + " client(s): the function API " +
                               "over pylmqsc5 (peer: plain rabbitmq-c programs; goal at most 1.3)",
                           "pylmqsc5/api" + tail, "pylmqsc5/plain" + tail, bench::Quantity::Time);
    }
    bench::addComparison("pylmqsc5: " + kind + " time per request of 4 clients against 1 " +
                             "(function API over pylmqsc5; goal at most 0.4, 2.5 times the rate)",
                         "pylmqsc5/api/4/" + kind, "pylmqsc5/api/1/" + kind, bench::Quantity::Time);
  }
  return true;
}();

}  // namespace
