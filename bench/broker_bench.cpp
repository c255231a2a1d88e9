// The sample job over the embedded queue manager beside the same job over a
// real broker: the sample server and clients (pylmqs5) against the broker
// peers (broker/, rabbitmq-c) on the tests' throw-away RabbitMQ that
// scripts/bench starts and names by its env file (RABBITMQ_ENV_FILE). 100 B, 1 KB and 32 KB;
// persistent (the broker: durable queues, persistent messages, publisher
// confirms) and not; 1, 2 and 4 clients against a server of as many
// threads. Rounds alternate between the two; each row prints the medians.
// The 1-KB rows of 1 and 4 clients also run with the broker and every
// process pinned to as many CPUs as the broker's job has processes
// (clients, server, broker) and to half as many, both jobs on the same
// CPUs, each giving its wall and CPU time per request.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cpu_pinning.h"
#include "road_env.h"
#include "run_env.h"
#include "sample_processes.h"
#include "shared/shared_state.h"

namespace {

using namespace sample_processes;

long numberSetting(const char* name, long fallback) {
  const std::string text = bench::setting(name);
  return text.empty() ? fallback : std::stol(text);
}

struct Job {
  long bytes;
  bool persistent;
  int clients;
  long requests;  // per client
  int cpus = 0;   // 0: unpinned
};

std::vector<std::string> withPersistence(std::vector<std::string> arguments, bool persistent) {
  if (persistent) arguments.push_back("-p");
  return arguments;
}

JobResult runOurs(const Job& job, const std::string& folder) {
  std::vector<std::vector<std::string>> clients(
      job.clients, withPersistence({BENCH_SAMPLES_DIR "/pyl_sample_client", "-n",
                                    std::to_string(job.requests), "-b", std::to_string(job.bytes)},
                                   job.persistent));
  return runJob({BENCH_SAMPLES_DIR "/pyl_sample_server", "-t", std::to_string(job.clients), "-n",
                 std::to_string(job.requests * job.clients)},
                clients, childEnvironment(folder), folder);
}

JobResult runBroker(const Job& job, const std::string& port, const std::string& folder) {
  std::vector<std::string> environment = childEnvironment(folder);
  for (const std::string& setting : bench::brokerSettings()) environment.push_back(setting);
  std::vector<std::vector<std::string>> clients(
      job.clients, withPersistence({BENCH_BROKER_DIR "/broker_client", "-P", port, "-n",
                                    std::to_string(job.requests), "-b", std::to_string(job.bytes)},
                                   job.persistent));
  return runJob(withPersistence(
                    {BENCH_BROKER_DIR "/broker_server", "-P", port, "-t",
                     std::to_string(job.clients), "-n", std::to_string(job.requests * job.clients)},
                    job.persistent),
                clients, environment, folder);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The log flushes the queue manager made for the job, per round trip.
double flushesPerRoundTrip(const Job& job, const std::string& folder) {
  const mqs::SharedState counts(folder + "/DEMOQM.sync");
  return static_cast<double>(counts.flushes()) / static_cast<double>(job.requests * job.clients);
}

struct Medians {
  std::vector<double> perSecond, medianMicros, p99Micros, flushes, clientCpu, serverCpu;
  void add(const JobResult& r, const Job& job) {
    perSecond.push_back(r.perSecond);
    medianMicros.push_back(r.medianMicros);
    p99Micros.push_back(r.p99Micros);
    const double perRequest = 1e6 / static_cast<double>(job.requests * job.clients);
    clientCpu.push_back(r.clientCpuSeconds * perRequest);
    serverCpu.push_back(r.serverCpuSeconds * perRequest);
  }
  std::string text() const {
    char out[96];
    std::snprintf(out, sizeof out, "%.0f/s (%.0f / %.0f us)", median(perSecond),
                  median(medianMicros), median(p99Micros));
    return out;
  }
};

std::string sizeText(long bytes) {
  return bytes >= 1024 ? std::to_string(bytes / 1024) + " KB" : std::to_string(bytes) + " B";
}

void oursBesideBroker(benchmark::State& state, Job job) {
  const std::string port =
      bench::readAssignments(bench::setting("RABBITMQ_ENV_FILE"))["PYLMQSC_PORT"];
  if (port.empty()) {
    state.SkipWithError("no broker: scripts/bench --only broker starts one");
    return;
  }
  job.requests = numberSetting("BENCH_BROKER_REQUESTS", 500);
  const long rounds = numberSetting("BENCH_BROKER_ROUNDS", 3);
  const std::string folder = road::queueManagerFolder() + "/broker";
  const bench::Pinning pinning(job.cpus, bench::brokerProcess());
  if (!pinning.pinned()) {
    state.SkipWithError(("cannot pin the jobs to " + std::to_string(job.cpus) + " CPUs").c_str());
    return;
  }
  Medians ours, broker;
  for (auto _ : state) {
    for (long round = 0; round < rounds; ++round) {
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      const JobResult mine = runOurs(job, folder);
      const JobResult theirs = runBroker(job, port, folder);
      if (!mine.clean || !theirs.clean) {
        state.SkipWithError(("a process of the job failed; its output is in " + folder).c_str());
        return;
      }
      ours.add(mine, job);
      ours.flushes.push_back(flushesPerRoundTrip(job, folder));
      broker.add(theirs, job);
    }
    state.SetIterationTime(1.0 / median(ours.perSecond));
  }
  const double ratio = median(ours.perSecond) / median(broker.perSecond);
  state.counters["ours/s"] = median(ours.perSecond);
  state.counters["broker/s"] = median(broker.perSecond);
  state.counters["ratio"] = ratio;
  state.counters["flushes/rt"] = median(ours.flushes);
  // Connections' set-up and end included.
  state.counters["ours_client_cpu_us"] = median(ours.clientCpu);
  state.counters["ours_server_cpu_us"] = median(ours.serverCpu);
  state.counters["broker_client_cpu_us"] = median(broker.clientCpu);
  state.counters["broker_server_cpu_us"] = median(broker.serverCpu);
  const std::string pinned = job.cpus ? ", on CPUs " + pinning.cpuList() : "";
  const std::string cpu = job.cpus ? "; wall and the clients' and server's CPU per request" : "";
  const auto cpuText = [&](const Medians& m) {
    if (!job.cpus) return std::string();
    char out[96];
    std::snprintf(out, sizeof out, "; %.0f us, %.0f us, %.0f us", 1e6 / median(m.perSecond),
                  median(m.clientCpu), median(m.serverCpu));
    return std::string(out);
  };
  std::printf(
      "| broker: %s %s, %d client%s%s: requests/s (median / 99th percentile round trip; ours: log "
      "flushes a round trip%s) | %s, %.2f flushes%s | %s%s | %.2f |\n",
      sizeText(job.bytes).c_str(), job.persistent ? "persistent" : "non-persistent", job.clients,
      job.clients > 1 ? "s" : "", pinned.c_str(), cpu.c_str(), ours.text().c_str(),
      median(ours.flushes), cpuText(ours).c_str(), broker.text().c_str(), cpuText(broker).c_str(),
      ratio);
  std::fflush(stdout);
  std::filesystem::remove_all(folder);
}

const bool registered = [] {
  for (bool persistent : {false, true})
    for (long bytes : {100L, 1024L, 32768L})
      for (int clients : {1, 2, 4})
        benchmark::RegisterBenchmark(
            ("broker/" + std::to_string(bytes) + "/" +
             (persistent ? "persistent" : "non-persistent") + "/" + std::to_string(clients))
                .c_str(),
            oursBesideBroker, Job{bytes, persistent, clients, 0})
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
  for (bool persistent : {false, true})
    for (int clients : {1, 4})
      for (int cpus : {clients + 2, (clients + 3) / 2})
        benchmark::RegisterBenchmark(
            ("broker/1024/" + std::string(persistent ? "persistent" : "non-persistent") + "/" +
             std::to_string(clients) + "/cpus-" + std::to_string(cpus))
                .c_str(),
            oursBesideBroker, Job{1024, persistent, clients, 0, cpus})
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
