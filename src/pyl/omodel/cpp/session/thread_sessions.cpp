#include "session/thread_sessions.h"

#include <mutex>

#include "session/impl_context.h"

namespace pylo_threads {
namespace {

// Never destroyed: threads may still exit while the process ends.
std::mutex& watchLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
// Under watchLock.
Watch* firstWatched = nullptr;

void unlink(Watch& place) {
  if (!place.listed) return;
  if (place.previous)
    place.previous->next = place.next;
  else
    firstWatched = place.next;
  if (place.next) place.next->previous = place.previous;
  place.previous = place.next = nullptr;
  place.listed = false;
}

// Made on a thread's first connect, after the layer's own exit hook of the
// thread (the connect made that), so it ends before that hook runs.
struct ExitWatch {
  bool armed = false;
  ~ExitWatch() {
    if (!armed) return;
    const std::thread::id self = std::this_thread::get_id();
    Watch* told = nullptr;
    {
      std::lock_guard<std::mutex> hold(watchLock());
      for (Watch* place = firstWatched; place;) {
        Watch* next = place->next;
        if (place->thread == self) {
          unlink(*place);
          // One whose last reference went on another thread is being
          // destroyed there, and waits in forget for this list.
          if (place->session->lockIfHeld()) {
            place->nextTold = told;
            told = place;
          }
        }
        place = next;
      }
    }
    while (told) {
      Watch* next = told->nextTold;
      told->nextTold = nullptr;
      VelaImplContext* session = told->session;
      session->connectionEndsWithItsThread();
      session->releaseInstance();
      told = next;
    }
  }
};
thread_local ExitWatch exitWatch;

}  // namespace

void watch(Watch& place, VelaImplContext& session) {
  exitWatch.armed = true;
  std::lock_guard<std::mutex> hold(watchLock());
  // A connection ended behind the session may have left it listed.
  unlink(place);
  place.session = &session;
  place.thread = std::this_thread::get_id();
  place.next = firstWatched;
  if (firstWatched) firstWatched->previous = &place;
  firstWatched = &place;
  place.listed = true;
}

void forget(Watch& place) {
  std::lock_guard<std::mutex> hold(watchLock());
  unlink(place);
}

}  // namespace pylo_threads
