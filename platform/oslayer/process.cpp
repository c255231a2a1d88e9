#include "oslayer/process.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>

namespace osl {

std::string computerName() {
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) != 0) return {};
  std::string name(host);
  if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  if (name.size() > 15) name.resize(15);
  return name;
}

uint32_t processId() { return static_cast<uint32_t>(getpid()); }

namespace {

// Moves on in a forked child, whose one thread has a kernel id of its own.
std::atomic<uint32_t> forkGeneration{1};
void nextForkGeneration() { forkGeneration.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

// Named locks take the id at every lock and unlock: the kernel is asked once
// per thread, and again after a fork.
uint64_t threadId() {
  static const int watched = pthread_atfork(nullptr, nullptr, nextForkGeneration);
  (void)watched;
  thread_local uint32_t generation = 0;
  thread_local uint64_t id = 0;
  const uint32_t current = forkGeneration.load(std::memory_order_relaxed);
  if (generation != current) {
    id = static_cast<uint64_t>(syscall(SYS_gettid));
    generation = current;
  }
  return id;
}

std::string programPath() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return std::string(path, static_cast<size_t>(n));
}

}  // namespace osl
