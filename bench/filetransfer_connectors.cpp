/*
 * Sets up a pair of connector processes in a temporary folder, runs commands against them and
 * measures what they use. The constructor writes the directory and LDIF files, gathers the
 * environment in settings_, starts both processes and probes them until they answer. Later
 * commands go through runWith, which gives a child that same environment; ResidentWatch wraps it
 * to take memory peaks. The process ids, the start sizes and the peaks share one order, receiver
 * first. The destructor stops the processes before it deletes their folder.
 */
#include "filetransfer_connectors.h"

#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "run_env.h"
#include "shared/shared_state.h"

namespace bench {

namespace {

constexpr size_t kLargeFileBytes = 100u * 1000 * 1000;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text. The StorageQ replacement in the constructor
  // begins with the very text it replaces, and would be found again for ever otherwise.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// BENCH_FT_SEND_OPMODE and BENCH_FT_RECEIVE_OPMODE name another operation
// mode for the sending and the receiving connector's dispatcher.
void applyOperationModes(std::string& ldif) {
  const struct {
    const char* variable;
    const char* dispatcher;
  } sides[] = {{"BENCH_FT_SEND_OPMODE", "dn: cn=FTSD,"},
               {"BENCH_FT_RECEIVE_OPMODE", "dn: cn=FTRD,"}};
  for (const auto& side : sides) {
    const char* mode = getenv(side.variable);
    if (mode == nullptr || *mode == '\0') continue;
    const size_t entry = ldif.find(side.dispatcher);
    // Takes the first OpMode line after the dispatcher's dn, without regard to where the entry
    // ends, so the dispatcher needs such a line of its own.
    const size_t line = entry == std::string::npos ? entry : ldif.find("entry: OpMode=", entry);
    if (line == std::string::npos) {
      fprintf(stderr, "bench: no OpMode line for %s\n", side.dispatcher);
      abort();
    }
    const size_t value = line + strlen("entry: OpMode=");
    ldif.replace(value, ldif.find('\n', value) - value, mode);
  }
}

}  // namespace

int runCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

FileTransferConnectors& FileTransferConnectors::shared() {
  static FileTransferConnectors connectors(false);
  return connectors;
}

FileTransferConnectors& FileTransferConnectors::overBroker() {
  static FileTransferConnectors connectors(true);
  return connectors;
}

std::string FileTransferConnectors::bin(const char* tool) const {
  return std::string(BENCH_BIN_DIR) + "/" + tool;
}

double FileTransferConnectors::cpuSeconds() const {
  double total = 0;
  // The qualified name reaches the free function for one process; unqualified, it would find this
  // member.
  for (pid_t pid : pids_) total += bench::cpuSeconds(std::to_string(pid));
  return total;
}

FileTransferConnectors::LogCounts FileTransferConnectors::logCounts() const {
  LogCounts total;
  // Throws if the folder does not exist, so this is for a pair that was really set up. The counts
  // are running totals: the cost of one piece of work is the difference between two calls.
  for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/qmgr")) {
    if (entry.path().extension() != ".sync") continue;
    const mqs::SharedState shared(entry.path().string());
    total.durableCommits += static_cast<double>(shared.durableCommits());
    total.flushes += static_cast<double>(shared.flushes());
    total.commits += static_cast<double>(shared.traffic().commits);
  }
  return total;
}

int FileTransferConnectors::runWith(const std::string& command) const {
  const pid_t pid = fork();
  if (pid == 0) {
    // Done in the child, so the benchmark's own environment stays as it was.
    applySettings();
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // If the exec fails, the child must leave without running exit handlers: its copy of the
    // static connectors would otherwise stop the running pair and delete its folder.
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void FileTransferConnectors::applySettings() const {
  for (const std::string& setting : settings_) {
    const size_t equals = setting.find('=');
    setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
  }
}

FileTransferConnectors::FileTransferConnectors(bool overBroker) {
  const std::vector<std::string> broker = brokerSettings();
  // Leaves folder_ empty and running_ false; the empty folder tells the destructor that there is
  // nothing to stop or delete.
  if (overBroker && broker.empty()) return;
  char pattern[] = "/tmp/ft-bench-XXXXXX";
  folder_ = mkdtemp(pattern);
  for (const char* sub : {"send", "receive", "logs", "etc", "qmgr"})
    std::filesystem::create_directories(folder_ + "/" + sub);
  const std::string qmgr = overBroker ? "QFBB" : "QFB";
  std::string directory = readAll(BENCH_FT_SAMPLES "/fixture_directory.txt");
  directory +=
      "server|BENCHSERVER|QFTBENCH@QMT@NETQ@MQSeries|0|0|0|pylmqs5\n"
      "client|BENCHCLIENT|QFTBENCHREPLY@QMT@NETQ@MQSeries|0|0|0|pylmqs5\n"
      "service|FTBenchService|0|1,QFTBENCH@QMT@NETQ@MQSeries,BENCHSERVER,COMP\n";
  // Comes after the bench's own lines are appended, so they are filled in too: "QFTBENCH@QMT@NETQ"
  // becomes "QFTBENCH@QFB@NETQ".
  replaceAll(directory, "@QMT@", "@" + qmgr + "@");
  const std::string root = "dc=ftbench,dc=test";
  std::string ldif;
  std::istringstream lines(readAll(BENCH_FT_SAMPLES "/filetransfer_connectors.ldif"));
  // Drops comment lines and the blank lines ahead of the first entry, but keeps later blank lines,
  // which separate LDIF entries.
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '#')
      continue;
    else if (!(ldif.empty() && line.empty()))
      ldif += line + "\n";
  replaceAll(ldif, "@ROOT@", root);
  replaceAll(ldif, "@RDN@", "ftbench");
  replaceAll(ldif, "@SENDPATH@", folder_ + "/send");
  replaceAll(ldif, "@RECEIVEPATH@", folder_ + "/receive");
  replaceAll(ldif, "@MESSAGELIBRARY@", "wubmsg");
  applyOperationModes(ldif);
  if (overBroker) {
    // Must run before the work queue elements are added below: those keep pylmqs5, while all
    // entries present so far change to pylmqsc5.
    replaceAll(directory, "|pylmqs5", "|pylmqsc5");
    for (const char* queue : {"FTSENDWQ", "FTRECVWQ"}) {
      const std::string element = std::string(queue) + "ELEM";
      // For FTSENDWQ this defines the element FTSENDWQELEM with queue QFTSENDWQ on queue manager
      // QWQFBB.
      directory +=
          "server|" + element + "|Q" + queue + "@QW" + qmgr + "@NETQ@MQSeries|0|0|0|pylmqs5\n";
      replaceAll(ldif, std::string("StorageQ=") + queue,
                 std::string("StorageQ=") + queue + "\nentry: WorkQueueElement=" + element);
    }
    // Replaces the whole list, so it has to come before the other settings are appended.
    settings_ = broker;
    settings_.push_back("PYLMQSC_QMGR=" + qmgr);
  }
  // Each temporary stream closes at the end of its statement, so both files are complete before a
  // connector starts.
  std::ofstream(folder_ + "/etc/directory.txt") << directory;
  std::ofstream(folder_ + "/etc/connectors.ldif") << ldif;
  settings_.push_back("PYLDIR=file://" + folder_ + "/etc/connectors.ldif/cn=ctx," + root);
  settings_.push_back("PYLDIREXITS=pyltestfixdir");
  settings_.push_back("PYL_FIXTURE_DIRECTORY=" + folder_ + "/etc/directory.txt");
  settings_.push_back("PYLNODENAME=QMNODE");
  settings_.push_back("PYLMQS_QMGRDIR=" + folder_ + "/qmgr");
  settings_.push_back("ORVANE_QUVO_HOME=" + folder_);
  settings_.push_back(std::string("ORVANE_QUVO_LIBPATH=") + BENCH_PLUGIN_PATH);
  settings_.push_back("NLS1_LOCALEDIR=/usr/share/locale");
  if (!overBroker) {
    // The function API's rows run in this process, on the queue manager.
    applySettings();
    // The fixed seed gives the same file in each run, and random bytes leave compression next to
    // nothing to gain.
    std::mt19937 random(7);
    std::string data(kLargeFileBytes, '\0');
    for (char& byte : data) byte = static_cast<char>(random());
    std::ofstream(folder_ + "/send/large.bin", std::ios::binary) << data;
  }
  // This order fixes the order of pids_, on which the recv and send labels in addCounters rely.
  for (const char* name : {"FTReceive", "FTSend"}) {
    const pid_t pid = fork();
    if (pid == 0) {
      applySettings();
      const std::string out = folder_ + "/logs/" + name + ".out";
      freopen(out.c_str(), "w", stdout);
      freopen(out.c_str(), "a", stderr);
      const std::string yix = bin("yix");
      execl(yix.c_str(), yix.c_str(), name, static_cast<char*>(nullptr));
      _exit(127);
    }
    pids_.push_back(pid);
  }
  running_ = true;
  // A connector gets 30 tries. Once one has used them up, running_ stays false even if the other
  // answers.
  for (const char* name : {"FTReceive", "FTSend"}) {
    int tries = 0;
    while (runWith(bin("yixstats") + " -n " + name + " -w 2000 >/dev/null 2>&1") != 0) {
      if (++tries == 30) {
        running_ = false;
        break;
      }
    }
  }
  for (pid_t pid : pids_) startResident_.push_back(residentBytes(std::to_string(pid)));
}

FileTransferConnectors::~FileTransferConnectors() {
  if (folder_.empty()) return;
  for (const char* name : {"FTSend", "FTReceive"})
    runWith(bin("yixstop") + " -n " + name + " -w 5000 >/dev/null 2>&1");
  // Ends a connector that did not stop when asked. One that did keeps its process id until waitpid
  // collects it, so the kill cannot hit a stranger.
  for (pid_t pid : pids_) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::filesystem::remove_all(folder_);
}

namespace {

// A connector still ends its request's transactions after the requester has
// its results (a long list's commit takes seconds): its resident size once it
// is idle again, that is once half a second passes in which it uses less than
// a twentieth of a CPU and its size moves by less than a megabyte; at most
// thirty seconds on.
double settledResident(const std::string& process) {
  constexpr double kStep = 0.5;
  double last = residentBytes(process);
  double cpu = cpuSeconds(process);
  for (int step = 0; step < 60; ++step) {
    std::this_thread::sleep_for(std::chrono::duration<double>(kStep));
    const double now = residentBytes(process);
    const double cpuNow = cpuSeconds(process);
    // The limit is 0.025 s of CPU per half-second step. A negative reading counts as not idle, so
    // the wait goes on; after 60 steps the last size read is returned.
    const bool idle = cpuNow >= 0 && cpuNow - cpu < kStep / 20;
    if (idle && std::abs(now - last) < 1024.0 * 1024.0) return now;
    last = now;
    cpu = cpuNow;
  }
  return last;
}

}  // namespace

ResidentWatch::ResidentWatch(const FileTransferConnectors& connectors)
    : connectors_(connectors), peak_(connectors.pids().size(), 0) {}

int ResidentWatch::run(const std::string& command) {
  const auto& pids = connectors_.pids();
  // Clears the peak left by start-up or an earlier run. The largest peak over the runs is kept: 80
  // MB and then 60 MB leaves 80.
  for (pid_t pid : pids) resetPeakResident(std::to_string(pid));
  const int status = connectors_.runWith(command);
  for (size_t i = 0; i < pids.size(); ++i)
    peak_[i] = std::max(peak_[i], peakResidentBytes(std::to_string(pids[i])));
  return status;
}

void ResidentWatch::addCounters(benchmark::State& state) const {
  constexpr double kMB = 1024.0 * 1024.0;
  const auto& pids = connectors_.pids();
  const char* sides[] = {"recv", "send"};
  for (size_t i = 0; i < pids.size() && i < 2; ++i) {
    const std::string side = sides[i];
    state.counters[side + "_start_MB"] = connectors_.startResident()[i] / kMB;
    const std::string pid = std::to_string(pids[i]);
    // Waits for the connector to settle, up to thirty seconds, so this belongs after the row's
    // last run and outside its timing.
    state.counters[side + "_after_MB"] = settledResident(pid) / kMB;
    // Read again once idle: the peak of the work that goes on after the
    // requester has its answer counts too.
    state.counters[side + "_hwm_MB"] = std::max(peak_[i], peakResidentBytes(pid)) / kMB;
  }
}

}  // namespace bench
