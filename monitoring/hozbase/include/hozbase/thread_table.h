// The one thread table of a monitoring process: every worker thread is
// started through it, and a thread whose routine returned stays, free, for
// the next routine. A caller's handle names one routine by its start time,
// so it stays meaningful after the thread was reused.
#pragma once

#include <pthread.h>

#include <chrono>

#include "hozbase/generic_list.h"
#include "hozbase/hoz_sync.h"
#include "hozbase/time_value.h"

namespace hoz {

inline constexpr int kThreadOk = 30;       // started; the routine still runs
inline constexpr int kThreadInvalid = 33;  // no such record, or another thread's
inline constexpr int kThreadOld = 34;      // the record has run another routine since
inline constexpr int kThreadEnded = 37;    // the routine has ended
inline constexpr int kThreadCreateFailed = 38;
inline constexpr int kThreadNoEvent = 40;
inline constexpr int kThreadNoRoom = 42;

using ThreadRoutineFn = int (*)(void*);

struct ThreadRecord {
  pthread_t Thread{};
  pthread_t Creator{};
  int Active = 0;
  int Free = 1;
  int Stop = 0;
  int DeleteList = 0;
  HozEvent* Waiter = nullptr;
  HozEvent* Wake = nullptr;
  TimeValue StartTime;
  ThreadRoutineFn Routine = nullptr;
  void* Argument = nullptr;
  const char* File = nullptr;
  int Line = 0;
  GenericItem Item;
  LockedList* List = nullptr;
};

struct hozThreadHandle {
  ThreadRecord* pThread = nullptr;
  TimeValue time;
  pthread_t self{};
  void Print() const;
};

int StartNamedThread(hozThreadHandle* handle, ThreadRoutineFn routine, void* argument,
                     const char* file, int line, const char* name);
// Returns when the handle's routine has ended (30), or at once with its code.
int WaitNamedThread(hozThreadHandle* handle);
int QueryThreadHandle(hozThreadHandle* handle);
// The handle of the calling worker; 37 when the table did not start it.
int ReturnThreadHandle(hozThreadHandle* handle);
// Free workers end; a later start makes a new thread.
int StopFreeThreads();
// Every worker ends after its routine; no table operation may follow.
int StopAllThreads();
// After StopAllThreads: waits until every worker but the calling one has
// ended, a still-working one at most the patience, so the process exits
// with none cut off. The number of workers still there.
int WaitStoppedThreads(std::chrono::milliseconds patience);
void DisplayThreads();

}  // namespace hoz
