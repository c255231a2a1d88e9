// The peers of the many-files rows: the same 1,000 4-KB files copied by an
// rsync daemon on a loopback port (the client pushes into its module), and
// by cp followed by sync on every copy (fsync, the connectors' promise that
// a file stands complete under its name).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace {

constexpr int kFiles = 1000;
constexpr size_t kFileBytes = 4096;

int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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

// A loopback port free when asked (the daemon binds it right after).
int freePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

bool accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// rsync --daemon on a loopback port with one writable module, "ft", over
// the target folder; stopped at exit.
class RsyncDaemon {
 public:
  explicit RsyncDaemon(const PeerFolders& folders) : port_(freePort()) {
    const std::string config = folders.folder() + "/rsyncd.conf";
    std::ofstream(config) << "use chroot = no\nuid = " << getuid() << "\ngid = " << getgid()
                          << "\n[ft]\n  path = " << folders.target() << "\n  read only = no\n";
    if (port_ < 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const std::string log = folders.folder() + "/rsyncd.out";
      freopen(log.c_str(), "w", stdout);
      freopen(log.c_str(), "a", stderr);
      const std::string portOption = "--port=" + std::to_string(port_);
      const std::string configOption = "--config=" + config;
      execlp("rsync", "rsync", "--daemon", "--no-detach", "--address=127.0.0.1", portOption.c_str(),
             configOption.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // A bounded wait for the daemon's listener.
    for (int tries = 0; tries < 200 && !running_; ++tries) {
      running_ = accepts(port_);
      if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~RsyncDaemon() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  RsyncDaemon(const RsyncDaemon&) = delete;
  RsyncDaemon& operator=(const RsyncDaemon&) = delete;

  bool running() const { return running_; }
  std::string module() const { return "rsync://127.0.0.1:" + std::to_string(port_) + "/ft/"; }

 private:
  int port_;
  pid_t pid_ = -1;
  bool running_ = false;
};

// Times the copy command once per iteration into an emptied target.
void copyAll(benchmark::State& state, const PeerFolders& folders, const std::string& command) {
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    folders.emptyTarget();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (run(command) != 0) {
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
  RsyncDaemon daemon(folders);
  if (!daemon.running()) {
    state.SkipWithError("rsync --daemon did not start (is rsync installed?)");
    return;
  }
  copyAll(state, folders, "rsync -a " + folders.source() + "/ " + daemon.module());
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
