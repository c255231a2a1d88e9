// The request/response job in separate processes: a server of N threads and
// client processes that each print the sample client's summary line. The
// road's process rows run the sample programs over the embedded queue
// manager; the broker rows run them and the broker peers side by side.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace sample_processes {

// What one run of the job gave: the clients' requests per second together,
// the median of their median round trips and the worst 99th percentile.
struct JobResult {
  bool clean = false;  // every process ended with status 0 and every request was answered
  double perSecond = 0;
  double medianMicros = 0;
  double p99Micros = 0;
  // User and system time of the processes: every client's together, and
  // the server's.
  double clientCpuSeconds = 0;
  double serverCpuSeconds = 0;
};

// Starts `arguments` with `environment`, its output in `outputFile`; the
// process id, or -1.
pid_t startProcess(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::string& outputFile);

// Our environment with the sample configuration's settings (the fixture
// directory, node, queue manager) and `folder` as the queue-manager folder.
std::vector<std::string> childEnvironment(const std::string& folder);
// The same with the directory exit pylldap reading the sample directory
// that `directory` (a PYLDIR value) names.
std::vector<std::string> childEnvironment(const std::string& folder, const std::string& directory);

// Starts `server` (which prints "ready" once it serves), then every client
// command, waits for all of them and reads the clients' summaries. Outputs
// go to files in `folder`.
JobResult runJob(const std::vector<std::string>& server,
                 const std::vector<std::vector<std::string>>& clients,
                 const std::vector<std::string>& environment, const std::string& folder);

// Gives the iteration the job's time per request and its counters
// (requests/s, median_us, p99_us); false, with the iteration skipped, when
// a process failed (its output stays in `folder`).
bool recordJob(benchmark::State& state, const JobResult& job, const std::string& folder);

}  // namespace sample_processes
