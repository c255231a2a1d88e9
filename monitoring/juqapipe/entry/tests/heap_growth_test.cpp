// The agent's heap settings put every thread's blocks in the one arena that
// grows by its top pad. Looked at in a fresh run of this program, where no
// thread has made an arena of its own yet.
#include "entry/heap_growth.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr const char* kProbe = "JUQ_HEAP_PROBE";

// Whether a block a new thread makes lies in the break-grown main heap.
bool threadBlockInMainHeap() {
  const auto start = reinterpret_cast<uintptr_t>(sbrk(0));
  bool inside = false;
  std::thread([&] {
    std::vector<void*> blocks;
    for (int i = 0; i < 64; ++i) blocks.push_back(std::malloc(1024));
    const auto at = reinterpret_cast<uintptr_t>(blocks.back());
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    inside = at >= start - (64 << 20) && at < end;
    for (void* block : blocks) std::free(block);
  }).join();
  return inside;
}

// Runs only in the fresh run the next test starts: 0 when the block lay in
// the main heap, 1 when it did not.
TEST(HeapGrowth, Probe) {
  const char* mode = std::getenv(kProbe);
  if (!mode) GTEST_SKIP() << "run by HeapGrowth.EveryThreadTakesFromTheMainHeap";
  if (std::strcmp(mode, "set") == 0) juq::SetHeapGrowth();
  std::_Exit(threadBlockInMainHeap() ? 0 : 1);
}

int probe(bool set) {
  const pid_t child = fork();
  if (child == 0) {
    setenv(kProbe, set ? "set" : "plain", 1);
    execl("/proc/self/exe", "heap-probe", "--gtest_filter=HeapGrowth.Probe", nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeapGrowth, EveryThreadTakesFromTheMainHeap) {
  // The sanitizers bring allocators of their own, which take no settings.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator takes no settings";
#endif
  EXPECT_EQ(probe(false), 1) << "without the settings a thread has an arena of its own";
  EXPECT_EQ(probe(true), 0);
}

}  // namespace
