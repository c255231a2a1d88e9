// The broker exit against plain rabbitmq-c: the sample job (a 1-KB request
// and its response) through the function API over pylmqsc5 (the sample
// client and server processes, configured by the sample LDIF with the
// transport name changed), and the same job by the broker benchmark's plain
// rabbitmq-c peers (broker/), with and without a channel transaction per
// request and per answer, and with the exit's protocol (a confirm for every
// publish, the exit's message properties), on the same throw-away broker (RABBITMQ_ENV_FILE,
// started by scripts/bench). 1 and 4 clients, persistent and not. Each
// row's time is the time per request of all clients together; its counters
// give the CPU time per request of the broker, of the clients and of the
// server (their connections' set-up and end included).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comparison.h"
#include "cpu_pinning.h"
#include "run_env.h"
#include "sample_processes.h"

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
  // The client's and the server's transport; the conversion exit the
  // sample server also runs is left out, as the plain peers convert nothing.
  for (const char* was : {"inlineservice: pylmqs5 zemilsc\n", "inlineservice: pylmqs5\n"})
    for (size_t at; (at = ldif.find(was)) != std::string::npos;)
      ldif.replace(at, std::strlen(was), "inlineservice: pylmqsc5\n");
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
  for (const std::string& setting : bench::brokerSettings()) env.push_back(setting);
  for (const std::string& extra :
       {"ORVANE_QUVO_HOME=" + home, "PYLFAILURETRACEDIR=" + home,
        std::string("PYLDIREXITS=pylldap"), std::string("PYLNODENAME=DEMONODE"),
        "PYLMQSC_QMGR=" + qmgr, std::string("NLS1_LOCALEDIR=/usr/share/locale"),
        std::string("ORVANE_QUVO_LIBPATH=") + BENCH_LIBRARY_DIR})
    env.push_back(extra);
  return env;
}

// PlainTx: the plain peers committing each request and each answer in a
// channel transaction: what a transaction per unit would cost.
// PlainConfirmExit: the peers waiting for the confirm of every publish, with
// the exit's message properties, as the exit's units of one publish do, so
// the broker does for the peers what it does for the exit, and what is left
// is our processes' own time.
// PlainExitWays: the confirm peers doing at the broker all else the exit does
// (a request queue with priorities, publishes on a channel of their own,
// mandatory, an exclusive reply queue read with a prefetch, a response's
// ack sent with the next request): what is left beside the function API is
// our processes' own time.
// FunctionApiFlat: the function API with queues declared without broker
// priorities (PYLMQSC_MAX_PRIORITY=0): what the request queue's priority
// levels cost the broker.
enum class Road { FunctionApi, Plain, PlainTx, PlainConfirmExit, PlainExitWays, FunctionApiFlat };

std::vector<std::string> plainOptions(std::vector<std::string> arguments, Road road,
                                      bool persistent) {
  if (persistent) arguments.push_back("-p");
  if (road == Road::PlainTx) arguments.push_back("-x");
  if (road == Road::PlainConfirmExit || road == Road::PlainExitWays) {
    arguments.push_back("-c");
    arguments.push_back("-m");
  }
  if (road == Road::PlainExitWays)
    for (const char* way : {"-r", "9", "-s", "-M", "-e"}) arguments.push_back(way);
  return arguments;
}

const char* roadName(Road road) {
  switch (road) {
    case Road::FunctionApi:
      return "pylmqsc5/api";
    case Road::Plain:
      return "pylmqsc5/plain";
    case Road::PlainTx:
      return "pylmqsc5/plain-tx";
    case Road::PlainConfirmExit:
      return "pylmqsc5/plain-confirm-exit";
    case Road::PlainExitWays:
      return "pylmqsc5/plain-exit-ways";
    case Road::FunctionApiFlat:
      return "pylmqsc5/api-no-priorities";
  }
  return "";
}

// The processes of a job of `clients`: each client, the server, the broker.
int processesOf(int clients) { return clients + 2; }

struct Run {
  sample_processes::JobResult result;
  double brokerSeconds = -1;
};

// One run of the job, `requests` per client, in a home of its own.
Run runRoad(Road road, int clients, bool persistent, long requests, const std::string& tag,
            const std::string& port, const std::string& broker) {
  const std::string total = std::to_string(requests * clients);
  const std::string home = prepareHome(tag);
  const bool plain = road != Road::FunctionApi && road != Road::FunctionApiFlat;
  const std::vector<std::string> server =
      plain ? plainOptions({BENCH_BROKER_DIR "/broker_server", "-P", port, "-t",
                            std::to_string(clients), "-n", total},
                           road, persistent)
            : std::vector<std::string>{BENCH_SAMPLES_DIR "/pyl_sample_server", "-t",
                                       std::to_string(clients), "-n", total};
  std::vector<std::string> client =
      plain ? plainOptions({BENCH_BROKER_DIR "/broker_client", "-P", port, "-n",
                            std::to_string(requests), "-b", "1024"},
                           road, persistent)
            : std::vector<std::string>{BENCH_SAMPLES_DIR "/pyl_sample_client", "-n",
                                       std::to_string(requests), "-b", "1024"};
  if (!plain && persistent) client.push_back("-p");
  std::vector<std::string> env = childEnvironment(home, "BQ" + tag);
  if (road == Road::FunctionApiFlat) env.push_back("PYLMQSC_MAX_PRIORITY=0");
  Run run;
  const double brokerBefore = broker.empty() ? -1 : bench::cpuSeconds(broker);
  run.result = sample_processes::runJob(
      server, std::vector<std::vector<std::string>>(clients, client), env, home);
  const double brokerAfter = broker.empty() ? -1 : bench::cpuSeconds(broker);
  if (brokerBefore >= 0 && brokerAfter >= 0) run.brokerSeconds = brokerAfter - brokerBefore;
  if (run.result.clean) fs::remove_all(home);
  return run;
}

// `cpus` 0: unpinned; else the broker and every process of the job on that
// many CPUs. The CPU counters ending in _steady_us leave the connections'
// set-up and end out: the difference to a run of a quarter of the requests.
void requestsOverBroker(benchmark::State& state, Road road, int clients, bool persistent,
                        int cpus) {
  const std::string configured = bench::setting("BENCH_ROAD_REQUESTS");
  const long requests = configured.empty() ? kDefaultRequests : std::stol(configured);
  const long shortRequests = std::max(1L, requests / 4);
  const std::string port =
      bench::readAssignments(bench::setting("RABBITMQ_ENV_FILE"))["PYLMQSC_PORT"];
  const std::string broker = bench::brokerProcess();
  if (port.empty()) {
    state.SkipWithError("no broker: scripts/bench --only pylmqsc5 starts one");
    return;
  }
  const bench::Pinning pinning(cpus, broker);
  if (!pinning.pinned()) {
    state.SkipWithError(("cannot pin the job to " + std::to_string(cpus) + " CPUs").c_str());
    return;
  }
  state.SetLabel("CPUs " + pinning.cpuList());
  int round = 0;
  for (auto _ : state) {
    const std::string tag = std::to_string(getpid()) + "-" + std::to_string(clients) +
                            (persistent ? "p" : "n") + std::to_string(static_cast<int>(road)) +
                            "c" + std::to_string(cpus) + "-" + std::to_string(++round);
    const Run brief = runRoad(road, clients, persistent, shortRequests, tag + "s", port, broker);
    const Run full = runRoad(road, clients, persistent, requests, tag, port, broker);
    if (!brief.result.clean || !full.result.clean) {
      state.SkipWithError(("a process failed; its output is in a folder of " +
                           fs::temp_directory_path().string() + "/pylmqsc5-bench-" + tag)
                              .c_str());
      return;
    }
    const sample_processes::JobResult& result = full.result;
    const double perRequest = 1e6 / static_cast<double>(requests * clients);
    const double steadyPerRequest = 1e6 / static_cast<double>((requests - shortRequests) * clients);
    const double wallMicros = 1e6 / result.perSecond;
    state.SetIterationTime(1.0 / result.perSecond);
    state.counters["requests/s"] = result.perSecond;
    state.counters["median_us"] = result.medianMicros;
    if (full.brokerSeconds >= 0) {
      state.counters["broker_cpu_us"] = full.brokerSeconds * perRequest;
      if (brief.brokerSeconds >= 0)
        state.counters["broker_steady_us"] =
            (full.brokerSeconds - brief.brokerSeconds) * steadyPerRequest;
    }
    state.counters["client_cpu_us"] = result.clientCpuSeconds * perRequest;
    state.counters["server_cpu_us"] = result.serverCpuSeconds * perRequest;
    const double clientSteady =
        (result.clientCpuSeconds - brief.result.clientCpuSeconds) * steadyPerRequest;
    const double serverSteady =
        (result.serverCpuSeconds - brief.result.serverCpuSeconds) * steadyPerRequest;
    state.counters["client_steady_us"] = clientSteady;
    state.counters["server_steady_us"] = serverSteady;
    // Each process's share of the wall time per request it spends on the CPU.
    state.counters["client_share"] = clientSteady / clients / wallMicros;
    state.counters["server_share"] = serverSteady / wallMicros;
  }
}

void add(const std::string& name, Road road, int clients, bool persistent, int cpus) {
  benchmark::RegisterBenchmark(name.c_str(), requestsOverBroker, road, clients, persistent, cpus)
      ->Iterations(1)
      ->Repetitions(5)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

const bool registered = [] {
  for (bool persistent : {false, true}) {
    const std::string kind = persistent ? "persistent" : "non-persistent";
    for (int clients : {1, 4}) {
      const std::string tail = "/" + std::to_string(clients) + "/" + kind;
      for (Road road : {Road::FunctionApi, Road::Plain, Road::PlainTx, Road::PlainConfirmExit,
                        Road::PlainExitWays, Road::FunctionApiFlat}) {
        if ((road == Road::FunctionApiFlat || road == Road::PlainExitWays) && persistent) continue;
        add(roadName(road) + tail, road, clients, persistent, 0);
      }
      // Pinned: to as many CPUs as the job has processes, and to half as many.
      for (const int cpus : {processesOf(clients), (processesOf(clients) + 1) / 2}) {
        const std::string pinned = tail + "/cpus-" + std::to_string(cpus);
        for (Road road : {Road::FunctionApi, Road::Plain, Road::PlainConfirmExit,
                          Road::PlainExitWays, Road::FunctionApiFlat}) {
          if ((road == Road::FunctionApiFlat || road == Road::PlainExitWays) && persistent)
            continue;
          add(roadName(road) + pinned, road, clients, persistent, cpus);
        }
        const std::string on =
            " of " + std::to_string(clients) + " client(s) on " + std::to_string(cpus) + " CPUs: ";
        // One pinned row against another: its time, and its broker's CPU.
        const auto timeAgainst = [&](const std::string& what, const char* row, const char* peer) {
          bench::addComparison("pylmqsc5: " + kind + " time per request" + on + what, row + pinned,
                               peer + pinned, bench::Quantity::Time);
        };
        const auto brokerAgainst = [&](const std::string& what, const char* row, const char* peer) {
          bench::addCounter("pylmqsc5: " + kind + " broker CPU per request" + on + what,
                            row + pinned, peer + pinned, "broker_steady_us");
        };
        timeAgainst("the function API over pylmqsc5 against the plain peers (goal at most 1.3)",
                    "pylmqsc5/api", "pylmqsc5/plain");
        // What the confirms alone take, and what is left to our processes.
        timeAgainst(
            "the plain peers with the exit's confirms and message properties against the plain "
            "peers",
            "pylmqsc5/plain-confirm-exit", "pylmqsc5/plain");
        timeAgainst(
            "the function API over pylmqsc5 against the plain peers with the exit's confirms and "
            "message properties",
            "pylmqsc5/api", "pylmqsc5/plain-confirm-exit");
        brokerAgainst(
            "for the function API over pylmqsc5 against the plain peers, set-up left out, in µs "
            "(goal at most 1.2)",
            "pylmqsc5/api", "pylmqsc5/plain");
        if (!persistent) {
          // What the exit's protocol alone takes at the broker, and what is
          // left to our processes beside peers that ask the broker the same.
          const std::string allWays = "the plain peers doing at the broker all the exit does";
          timeAgainst(allWays + " against the plain peers", "pylmqsc5/plain-exit-ways",
                      "pylmqsc5/plain");
          timeAgainst("the function API over pylmqsc5 against " + allWays, "pylmqsc5/api",
                      "pylmqsc5/plain-exit-ways");
          brokerAgainst("for " + allWays + " against the plain peers, set-up left out, in µs",
                        "pylmqsc5/plain-exit-ways", "pylmqsc5/plain");
          // What the request queue's broker priorities take.
          const std::string flat =
              " against the plain peers, over queues without broker "
              "priorities (PYLMQSC_MAX_PRIORITY=0)";
          timeAgainst("the function API over pylmqsc5" + flat, "pylmqsc5/api-no-priorities",
                      "pylmqsc5/plain");
          brokerAgainst("for the function API over pylmqsc5" + flat + ", set-up left out, in µs",
                        "pylmqsc5/api-no-priorities", "pylmqsc5/plain");
        }
        brokerAgainst(
            "for the plain peers with the exit's confirms and message properties against the "
            "plain peers, set-up left out, in µs",
            "pylmqsc5/plain-confirm-exit", "pylmqsc5/plain");
        for (const char* side : {"client", "server"})
          bench::addCounter("pylmqsc5: " + kind + std::string(" ") + side +
                                "'s CPU time per request as a share of the wall time per "
                                "request" +
                                on +
                                "the function API over pylmqsc5, set-up left "
                                "out (goal at most 0.5 at 1 client)",
                            "pylmqsc5/api" + pinned, "", std::string(side) + "_share");
      }
      bench::addComparison("pylmqsc5: " + kind + " 1-KB request and response, time per request " +
                               "of " + std::to_string(clients) + " client(s): the function API " +
                               "over pylmqsc5 (peer: the plain rabbitmq-c peers; goal at most 1.3)",
                           "pylmqsc5/api" + tail, "pylmqsc5/plain" + tail, bench::Quantity::Time);
      // One row's time against another's, of this kind and number of clients.
      const auto compare = [&](const std::string& what, const char* row, const char* peer) {
        bench::addComparison("pylmqsc5: " + kind + " time per request of " +
                                 std::to_string(clients) + " client(s): " + what,
                             std::string(row) + tail, std::string(peer) + tail,
                             bench::Quantity::Time);
      };
      compare("the plain peers with a transaction per request and per answer against without",
              "pylmqsc5/plain-tx", "pylmqsc5/plain");
      compare(
          "the plain peers with the exit's confirms and message properties against the plain "
          "peers",
          "pylmqsc5/plain-confirm-exit", "pylmqsc5/plain");
      compare(
          "the function API over pylmqsc5 against the plain peers with the exit's confirms "
          "and message properties",
          "pylmqsc5/api", "pylmqsc5/plain-confirm-exit");
      if (persistent) continue;
      compare(
          "the plain peers doing at the broker all the exit does against the plain peers with "
          "the exit's confirms and message properties",
          "pylmqsc5/plain-exit-ways", "pylmqsc5/plain-confirm-exit");
      compare(
          "the function API over pylmqsc5 against the plain peers doing at the broker all the "
          "exit does",
          "pylmqsc5/api", "pylmqsc5/plain-exit-ways");
      compare(
          "the function API over queues without broker priorities (PYLMQSC_MAX_PRIORITY=0) "
          "against the plain peers",
          "pylmqsc5/api-no-priorities", "pylmqsc5/plain");
    }
    bench::addComparison("pylmqsc5: " + kind + " time per request of 4 clients against 1 " +
                             "(function API over pylmqsc5; goal at most 0.4, 2.5 times the rate)",
                         "pylmqsc5/api/4/" + kind, "pylmqsc5/api/1/" + kind, bench::Quantity::Time);
  }
  return true;
}();

}  // namespace
