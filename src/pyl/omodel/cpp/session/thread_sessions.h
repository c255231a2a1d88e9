// The sessions each thread connected. The layer ends a thread's connections
// as the thread exits and frees what it allocated on them, while a session
// object (kept by another thread) and its messages may live on: the thread's
// sessions are told first, on that thread, while their connections last.
#pragma once

class VelaImplContext;

namespace pylo_threads {

// On the thread that just connected the session.
void watch(VelaImplContext& session);
// On any thread, once the session's connection ended or the session goes.
void forget(VelaImplContext& session);

}  // namespace pylo_threads
