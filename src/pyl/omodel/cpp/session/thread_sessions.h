// The sessions each thread connected. The layer ends a thread's connections
// as the thread exits and frees what it allocated on them, while a session
// object (kept by another thread) and its messages may live on: the thread's
// sessions are told first, on that thread, while their connections last.
#pragma once

#include <thread>

class VelaImplContext;

namespace pylo_threads {

// A session's place on the list, held by the session: listing allocates
// nothing, so a connect never fails for it.
struct Watch {
  VelaImplContext* session = nullptr;
  std::thread::id thread;
  Watch* previous = nullptr;
  Watch* next = nullptr;
  bool listed = false;
  // The chain of the sessions an exiting thread tells.
  Watch* nextTold = nullptr;
};

// On the thread that just connected the session.
void watch(Watch& place, VelaImplContext& session);
// On any thread, once the session's connection ended or the session goes.
void forget(Watch& place);

}  // namespace pylo_threads
