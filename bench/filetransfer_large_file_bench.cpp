// One 200-MB file between the two sample connectors, compression off,
// beside an rsync daemon on a loopback port (whole files, each fsynced
// before its rename) and cp followed by an fsync of the copy: each row the
// file complete under its name only with every byte on disk. The
// connectors' row also gives their CPU time per transfer and, for each
// connector, its resident memory at the start, its peak during the
// transfers and what it holds after them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "comparison.h"
#include "filetransfer_connectors.h"
#include "rsync_daemon.h"
#include "run_env.h"

namespace {

using bench::FileTransferConnectors;
using bench::runCommand;

constexpr size_t kFileBytes = 200u * 1000 * 1000;
constexpr const char* kFileName = "big200.bin";

// The 200-MB file of random bytes in the connectors' send/, made once.
const std::string& sourceFile() {
  static const std::string path = [] {
    const std::string made = FileTransferConnectors::shared().folder() + "/send/" + kFileName;
    std::mt19937 random(200);
    std::string block(1u << 20, '\0');
    std::ofstream out(made, std::ios::binary);
    for (size_t done = 0; done < kFileBytes; done += block.size()) {
      for (char& byte : block) byte = static_cast<char>(random());
      out.write(block.data(),
                static_cast<std::streamsize>(std::min(block.size(), kFileBytes - done)));
    }
    return made;
  }();
  return path;
}

// A folder of its own for each peer's copies, below the connectors' folder.
std::string peerFolder(const char* name) {
  const std::string folder = FileTransferConnectors::shared().folder() + "/" + name;
  std::filesystem::create_directories(folder);
  return folder;
}

bool sameBytes(const std::string& copy) {
  return runCommand("cmp -s '" + sourceFile() + "' '" + copy + "'") == 0;
}

// User and system time of the children this process has waited for.
double waitedChildrenCpu() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wall time per iteration as the row's time (the caller times with
// UseRealTime), the CPU time of `cpu` around each iteration as cpu_s.
template <typename Copy, typename Cpu>
void timeCopies(benchmark::State& state, const std::string& target, Copy copy, Cpu cpu) {
  double used = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(target);
    state.ResumeTiming();
    const double before = cpu();
    if (!copy()) {
      state.SkipWithError("the copy failed");
      return;
    }
    used += cpu() - before;
  }
  if (!sameBytes(target)) {
    state.SkipWithError("the copy differs from the file");
    return;
  }
  state.counters["cpu_s"] = used / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void betweenConnectors(benchmark::State& state) {
  FileTransferConnectors& connectors = FileTransferConnectors::shared();
  if (!connectors.running()) {
    state.SkipWithError("the connectors did not start");
    return;
  }
  sourceFile();
  const std::string command = connectors.bin("wubxfer") + " -f " + kFileName +
                              " -s FTSendService -r FTReceiveService -z -w 600 >/dev/null 2>&1";
  bench::ResidentWatch memory(connectors);
  timeCopies(
      state, connectors.folder() + "/receive/" + kFileName,
      [&] { return memory.run(command) == 0; }, [&] { return connectors.cpuSeconds(); });
  memory.addCounters(state);
}

// The daemon of the 200-MB row, writing below the connectors' folder;
// stopped at exit.
bench::RsyncDaemon& sharedRsyncDaemon() {
  static bench::RsyncDaemon daemon("bench", peerFolder("rsync"), peerFolder("rsync-etc"));
  return daemon;
}

void rsyncDaemon(benchmark::State& state) {
  if (!FileTransferConnectors::shared().running()) {
    state.SkipWithError("the connectors' folder is not set up");
    return;
  }
  bench::RsyncDaemon& daemon = sharedRsyncDaemon();
  if (!daemon.running()) {
    state.SkipWithError("the rsync daemon did not start (is rsync installed?)");
    return;
  }
  const std::string command =
      "rsync -W --fsync '" + sourceFile() + "' " + daemon.moduleUrl() + " >/dev/null 2>&1";
  timeCopies(
      state, daemon.folder() + "/" + kFileName, [&] { return runCommand(command) == 0; },
      [&] { return waitedChildrenCpu() + daemon.childrenCpu(); });
}

void copyAndFsync(benchmark::State& state) {
  if (!FileTransferConnectors::shared().running()) {
    state.SkipWithError("the connectors' folder is not set up");
    return;
  }
  const std::string target = peerFolder("cp") + "/" + kFileName;
  const std::string command = "cp '" + sourceFile() + "' '" + target + "' && sync '" + target + "'";
  timeCopies(
      state, target, [&] { return runCommand(command) == 0; }, waitedChildrenCpu);
}

void registerOnce(const char* name, void (*body)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name, body)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(3);
}

const bool registered = [] {
  registerOnce("filetransfer/connectors/200MB", betweenConnectors);
  registerOnce("filetransfer/rsync_daemon/200MB", rsyncDaemon);
  registerOnce("filetransfer/cp_fsync/200MB", copyAndFsync);
  bench::addComparison(
      "File transfer: one 200-MB file between two connectors (peer: an rsync daemon on "
      "loopback, whole file, --fsync)",
      "filetransfer/connectors/200MB", "filetransfer/rsync_daemon/200MB", bench::Quantity::Time);
  bench::addComparison(
      "File transfer: one 200-MB file between two connectors (peer: cp and an fsync of the copy)",
      "filetransfer/connectors/200MB", "filetransfer/cp_fsync/200MB", bench::Quantity::Time);
  return true;
}();

}  // namespace
