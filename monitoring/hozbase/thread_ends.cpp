#include "thread_ends.h"

#include <errno.h>
#include <time.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz::thread_ends {
namespace {

struct Entry {
  pthread_t thread;
  bool ending = false;
  bool claimed = false;  // a joiner is joining it
};

struct Table {
  std::mutex gate;
  std::vector<Entry> threads;
};

// Never destroyed: a detached worker may still end after main returns, and
// must not find the table gone under it.
Table& table() {
  static Table* const kept = new Table;
  return *kept;
}

// Claims the entries the test picks, never the caller's own.
template <typename Pick>
std::vector<pthread_t> claim(Pick pick) {
  std::vector<pthread_t> claimed;
  Table& t = table();
  std::lock_guard<std::mutex> hold(t.gate);
  for (Entry& entry : t.threads) {
    if (entry.claimed || pthread_equal(entry.thread, pthread_self()) || !pick(entry)) continue;
    entry.claimed = true;
    claimed.push_back(entry.thread);
  }
  return claimed;
}

void settle(pthread_t thread, bool joined) {
  Table& t = table();
  std::lock_guard<std::mutex> hold(t.gate);
  const auto at = std::find_if(t.threads.begin(), t.threads.end(), [&](const Entry& entry) {
    return pthread_equal(entry.thread, thread);
  });
  if (at == t.threads.end()) return;
  if (joined)
    t.threads.erase(at);
  else
    at->claimed = false;
}

timespec deadlineAfter(std::chrono::milliseconds patience) {
  timespec deadline{};
  clock_gettime(CLOCK_REALTIME, &deadline);
  const auto millis = patience.count();
  deadline.tv_sec += static_cast<time_t>(millis / 1000);
  deadline.tv_nsec += static_cast<long>(millis % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    ++deadline.tv_sec;
    deadline.tv_nsec -= 1000000000L;
  }
  return deadline;
}

}  // namespace

void Started(pthread_t thread) {
  Table& t = table();
  std::lock_guard<std::mutex> hold(t.gate);
  t.threads.push_back(Entry{thread});
}

void Ending() {
  Table& t = table();
  std::lock_guard<std::mutex> hold(t.gate);
  for (Entry& entry : t.threads)
    if (pthread_equal(entry.thread, pthread_self())) entry.ending = true;
}

void JoinEnding() {
  for (pthread_t thread : claim([](const Entry& entry) { return entry.ending; }))
    settle(thread, pthread_join(thread, nullptr) == 0);
}

int JoinAll(std::chrono::milliseconds patience) {
  const timespec deadline = deadlineAfter(patience);
  int left = 0;
  for (pthread_t thread : claim([](const Entry&) { return true; })) {
    const int code = pthread_timedjoin_np(thread, nullptr, &deadline);
    if (code != 0) {
      HOZ_ERROR_NOTE("Thread %#lx still works at the end (%d)", static_cast<unsigned long>(thread),
                     code);
      ++left;
    }
    settle(thread, code == 0);
  }
  return left;
}

}  // namespace hoz::thread_ends
