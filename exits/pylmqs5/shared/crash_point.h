// Named steps where a test may stop the process (with SIGKILL), to show
// what a process that dies there leaves behind.
#pragma once

#include <functional>

namespace mqs {

// The step is reached; stops nowhere unless a test set a point.
void reached(const char* step);

// Steps: "memory-adding" (a message's room taken, its entry not yet
// written, the memory's lock held), "memory-holding" (a get's message
// out of its queue's chain, not yet held, the memory's lock held), "memory-prepared",
// "file-written", "memory-decided" (steps of a commit), "queue-deleted" (a delete of a queue
// committed, not yet counted, the write lock held). An empty function stops nowhere.
void setCrashPointForTesting(std::function<void(const char*)> point);

}  // namespace mqs
