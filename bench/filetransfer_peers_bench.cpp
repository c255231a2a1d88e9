// The peers of the many-files rows: the same 1,000 4-KB files copied by an
// rsync daemon on a loopback port (the client pushes into its module), and
// by cp followed by sync on every copy (fsync, the connectors' promise that
// a file stands complete under its name).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>

#include "filetransfer_connectors.h"
#include "rsync_daemon.h"

namespace {

constexpr int kFiles = 1000;
constexpr size_t kFileBytes = 4096;

// A folder of the files to copy and an empty one to copy them into.
class PeerFolders {
 public:
  PeerFolders() {
    char pattern[] = "/tmp/ft-peers-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::filesystem::create_directories(source());
    std::filesystem::create_directories(target());
    std::mt19937 random(kFiles);
    std::string data(kFileBytes, '\0');
    for (int n = 0; n < kFiles; ++n) {
      for (char& byte : data) byte = static_cast<char>(random());
      std::ofstream(source() + "/z_" + std::to_string(n) + ".bin", std::ios::binary) << data;
    }
  }
  ~PeerFolders() { std::filesystem::remove_all(folder_); }
  PeerFolders(const PeerFolders&) = delete;
  PeerFolders& operator=(const PeerFolders&) = delete;

  const std::string& folder() const { return folder_; }
  std::string source() const { return folder_ + "/send"; }
  std::string target() const { return folder_ + "/receive"; }
  void emptyTarget() const {
    for (const auto& entry : std::filesystem::directory_iterator(target()))
      std::filesystem::remove_all(entry.path());
  }
  int copied() const {
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(target()))
      if (entry.is_regular_file() && entry.file_size() == kFileBytes) ++found;
    return found;
  }

 private:
  std::string folder_;
};

// Times the copy command once per iteration into an emptied target.
void copyAll(benchmark::State& state, const PeerFolders& folders, const std::string& command) {
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    folders.emptyTarget();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (bench::runCommand(command) != 0) {
      state.SkipWithError(("the copy failed: " + command).c_str());
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (folders.copied() != kFiles) state.SkipWithError("files are missing");
  state.counters["ms_per_file"] =
      seconds * 1000.0 / (static_cast<double>(state.iterations()) * kFiles);
}

void rsyncDaemon(benchmark::State& state) {
  PeerFolders folders;
  bench::RsyncDaemon daemon("ft", folders.target(), folders.folder());
  if (!daemon.running()) {
    state.SkipWithError("rsync --daemon did not start (is rsync installed?)");
    return;
  }
  copyAll(state, folders, "rsync -a " + folders.source() + "/ " + daemon.moduleUrl());
}

void copyAndSync(benchmark::State& state) {
  PeerFolders folders;
  copyAll(state, folders,
          "cp -- " + folders.source() + "/* " + folders.target() + "/ && sync -- " +
              folders.target() + "/*");
}

const bool registered = [] {
  for (const auto& [name, body] :
       {std::pair{"filetransfer/peers/rsync_daemon/4KB_files/1000", &rsyncDaemon},
        std::pair{"filetransfer/peers/cp_fsync/4KB_files/1000", &copyAndSync}})
    benchmark::RegisterBenchmark(name, body)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
  return true;
}();

}  // namespace
