// How the agent's heap grows and shrinks. The router threads make a record
// for each one they read and the model holds thousands at once: in a
// thread's own arena every few kilobytes more took a call into the kernel
// (each page made writable alone), and a heap that shrank each time it
// had a little spare was taken again at once.
#pragma once

namespace juq {

// One arena for every thread, grown a megabyte at a time and kept once
// grown. Called first thing in main, before any thread allocates.
void SetHeapGrowth();

}  // namespace juq
