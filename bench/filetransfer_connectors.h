// The two connectors of samples/filetransfer as yix processes, and a server
// element of the bench's own, all on one queue manager in a folder of their
// own; or the two over the run's throw-away broker, each keeping its work
// queue on a queue manager of its own as the broker cannot browse. Started
// on first use, stopped at exit.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace benchmark {
class State;
}

namespace bench {

// The exit status of a shell command, or -1 when it did not exit.
int runCommand(const std::string& command);

class FileTransferConnectors {
 public:
  static FileTransferConnectors& shared();
  // Not running when the run names no broker (RABBITMQ_ENV_FILE).
  static FileTransferConnectors& overBroker();
  FileTransferConnectors(const FileTransferConnectors&) = delete;
  FileTransferConnectors& operator=(const FileTransferConnectors&) = delete;

  bool running() const { return running_; }
  // Holds send/, receive/, logs/, etc/ and qmgr/.
  const std::string& folder() const { return folder_; }
  // A program of the build's bin/.
  std::string bin(const char* tool) const;
  // The connector processes, the receiving one first.
  const std::vector<pid_t>& pids() const { return pids_; }
  // The CPU time both connector processes have used so far, in seconds.
  double cpuSeconds() const;
  // What every queue manager of the pair has done so far: the commits that
  // had to reach the disk, and the log flushes that took them there.
  struct LogCounts {
    double durableCommits = 0;
    double flushes = 0;
    double commits = 0;  // durable or not
  };
  LogCounts logCounts() const;
  // Each connector's resident memory once it had started, in bytes, in the
  // order of pids().
  const std::vector<double>& startResident() const { return startResident_; }
  // Runs a shell command with this pair's settings in its environment
  // (never on its command line: they hold the broker's password); its exit
  // status, -1 when it did not exit.
  int runWith(const std::string& command) const;

 private:
  explicit FileTransferConnectors(bool overBroker);
  ~FileTransferConnectors();
  void applySettings() const;

  std::string folder_;
  std::vector<std::string> settings_;
  std::vector<pid_t> pids_;
  std::vector<double> startResident_;
  bool running_ = false;
};

// The connectors' peak resident memory over the runs of one row, each run
// measured from a fresh peak, and the row's memory counters: for each side
// (recv_, send_) its resident memory at the pair's start, that peak and what
// it holds once it has settled after the last run.
class ResidentWatch {
 public:
  explicit ResidentWatch(const FileTransferConnectors& connectors);
  // Runs the command as runWith does, the peak taken around it.
  int run(const std::string& command);
  void addCounters(benchmark::State& state) const;

 private:
  const FileTransferConnectors& connectors_;
  std::vector<double> peak_;
};

}  // namespace bench
