#include "session/thread_sessions.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "session/impl_context.h"

namespace pylo_threads {
namespace {

struct Watched {
  std::thread::id thread;
  VelaImplContext* session;
};

// Never destroyed: threads may still exit while the process ends.
std::mutex& watchLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::vector<Watched>& watched() {
  static auto* list = new std::vector<Watched>;
  return *list;
}

// Made on a thread's first connect, after the layer's own exit hook of the
// thread (the connect made that), so it ends before that hook runs.
struct ExitWatch {
  bool armed = false;
  ~ExitWatch() {
    if (!armed) return;
    const std::thread::id self = std::this_thread::get_id();
    std::vector<VelaImplContext*> held;
    {
      std::lock_guard<std::mutex> hold(watchLock());
      std::vector<Watched>& list = watched();
      // One whose last reference went on another thread is being destroyed
      // there, and waits in forget for this list.
      for (const Watched& entry : list)
        if (entry.thread == self && entry.session->lockIfHeld()) held.push_back(entry.session);
      list.erase(std::remove_if(list.begin(), list.end(),
                                [self](const Watched& entry) { return entry.thread == self; }),
                 list.end());
    }
    for (VelaImplContext* session : held) {
      session->connectionEndsWithItsThread();
      session->releaseInstance();
    }
  }
};
thread_local ExitWatch exitWatch;

void forgetLocked(const VelaImplContext& session) {
  std::vector<Watched>& list = watched();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&session](const Watched& entry) { return entry.session == &session; }),
             list.end());
}

}  // namespace

void watch(VelaImplContext& session) {
  exitWatch.armed = true;
  std::lock_guard<std::mutex> hold(watchLock());
  // A connection ended behind the session may have left it listed.
  forgetLocked(session);
  watched().push_back({std::this_thread::get_id(), &session});
}

void forget(VelaImplContext& session) {
  std::lock_guard<std::mutex> hold(watchLock());
  forgetLocked(session);
}

}  // namespace pylo_threads
