// The threads of the thread table are joined, never detached: the end of a
// process can wait until each has fully ended, its thread-exit clean-up
// (resolver and TLS-library state) included, before exit runs.
#pragma once

#include <pthread.h>

#include <chrono>

namespace hoz::thread_ends {

// A table thread was created.
void Started(pthread_t thread);
// The calling table thread returns right after this.
void Ending();
// Joins the threads that called Ending, the caller aside.
void JoinEnding();
// Joins every started thread but the caller, each still-working one
// waited for until the patience is spent; the number not joined.
int JoinAll(std::chrono::milliseconds patience);

}  // namespace hoz::thread_ends
