#include "hozbase/thread_table.h"

#include <mutex>
#include <new>

#include "hozbase/hoz_error.h"
#include "hozbase/trace_note.h"
#include "thread_ends.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

class SThreadImpl {
 public:
  SThreadImpl() {
    list_ = new LockedList;
    list_->SetContainer(this, "Thread List");
  }
  int StartThread(hozThreadHandle* handle, ThreadRoutineFn routine, void* argument,
                  const char* file, int line);
  int WaitThread(hozThreadHandle* handle);
  int QueryHandle(hozThreadHandle* handle);
  int ReturnHandle(hozThreadHandle* handle);
  int StopFreeThreadsPrivate();
  int StopAllThreads();
  void DisplayThreads();
  static void* ThreadRoutine(void* record);
  // False once StopAllThreads gave the list to its workers.
  bool alive() const { return list_ != nullptr; }

 private:
  static void ThreadRoutinePrivate(ThreadRecord* record);
  static void MarkInactive(ThreadRecord* record);
  int IsValidHandle(const hozThreadHandle* handle);
  ThreadRecord* firstFree();
  template <typename Visit>
  void eachRecord(Visit visit) {
    for (GenericItem* item = list_->Head(); item; item = item->Next())
      visit(static_cast<ThreadRecord*>(item->Object()));
  }
  LockedList* list_;
};

SThreadImpl* table = nullptr;
// Guards the table's creation and the end of its list: a timer may start a
// thread while the main thread stops them all.
std::mutex tableGate;

void threadError(int returnCode, const char* detail, int line) {
  hozError(nullptr, returnCode, 100, 0, 0, 2, line, "SThreadImpl::StartThread", "$Revision: 1.3 $",
           "hozapthd", detail);
}

// A record's routines have increasing start times, so a handle of an
// earlier routine never matches a later one started in the same
// millisecond.
TimeValue startTimeAfter(TimeValue previous) {
  const TimeValue now = CurrentTime();
  if (CompareTime(now, previous) > 0) return now;
  return AddTime(previous, TimeValue{0, 1});
}

ThreadRecord* SThreadImpl::firstFree() {
  ThreadRecord* found = nullptr;
  eachRecord([&found](ThreadRecord* record) {
    if (!found && record->Free == 1 && record->Stop == 0) found = record;
  });
  if (found) HOZ_NOTE("Found a free thread = %p", static_cast<void*>(found));
  return found;
}

int SThreadImpl::StartThread(hozThreadHandle* handle, ThreadRoutineFn routine, void* argument,
                             const char* file, int line) {
  list_->LockSpecial();
  ThreadRecord* record = firstFree();
  int result = kThreadOk;
  if (!record) {
    HOZ_NOTE("Creating new thread, size = %X", static_cast<unsigned>(sizeof(ThreadRecord)));
    record = new (std::nothrow) ThreadRecord;
    if (!record) {
      threadError(HOZRC_THREAD_NO_ROOM, "HOZRC_THREAD_NO_ROOM", __LINE__);
      handle->pThread = nullptr;
      list_->UnlockSpecial();
      return kThreadNoRoom;
    }
    record->Thread = pthread_self();
    record->Creator = pthread_self();
    record->Item.AddToList(list_, 1, record);
    record->List = list_;
  }
  handle->pThread = record;
  HOZ_NOTE("thread = %p", static_cast<void*>(record));
  handle->time = startTimeAfter(record->StartTime);
  if (record->Wake) {
    handle->self = record->Thread;
    record->Wake->post();
  } else {
    record->Wake = new (std::nothrow) HozEvent;
    pthread_t created{};
    if (!record->Wake || !record->Wake->IsValid() ||
        pthread_create(&created, nullptr, &SThreadImpl::ThreadRoutine, record) != 0) {
      delete record->Wake;
      record->Item.RemoveFromList();
      delete record;
      handle->pThread = nullptr;
      threadError(HOZRC_THREAD_CREATE, "HOZRC_THREAD_CREATE", __LINE__);
      list_->UnlockSpecial();
      return kThreadCreateFailed;
    }
    thread_ends::Started(created);
    handle->self = created;
    record->Thread = created;
    record->Creator = pthread_self();
  }
  record->Routine = routine;
  record->Argument = argument;
  record->Active = 1;
  record->Free = 0;
  record->StartTime = handle->time;
  record->File = file;
  record->Line = line;
  record->Waiter = nullptr;
  HOZ_NOTE("pThread: %p, Handle: %#lx\n", static_cast<void*>(record),
           static_cast<unsigned long>(record->Thread));
  list_->UnlockSpecial();
  return result;
}

void* SThreadImpl::ThreadRoutine(void* record) {
  ThreadRoutinePrivate(static_cast<ThreadRecord*>(record));
  HOZ_NOTE("Thread Exit with %X", 0u);
  return nullptr;
}

void SThreadImpl::ThreadRoutinePrivate(ThreadRecord* record) {
  for (;;) {
    LockedList* list = record->List;
    list->LockSpecial();
    const ThreadRoutineFn routine = record->Routine;
    void* const argument = record->Argument;
    HOZ_NOTE("Thread: pThread = %p, Identifier = %p\n", static_cast<void*>(record),
             reinterpret_cast<void*>(pthread_self()));
    list->UnlockSpecial();
    if (routine) routine(argument);
    MarkInactive(record);
    record->Wake->wait();
    list->LockSpecial();
    if (!record->Stop) {
      list->UnlockSpecial();
      continue;
    }
    delete record->Wake;
    record->Wake = nullptr;
    record->Item.RemoveFromList();
    const int left = list->Count();
    const bool deleteList = record->DeleteList != 0;
    list->UnlockSpecial();
    if (deleteList && left == 0) delete list;
    delete record;
    thread_ends::Ending();
    return;
  }
}

void SThreadImpl::MarkInactive(ThreadRecord* record) {
  record->List->LockSpecial();
  HOZ_NOTE("Thread: pThread = %p", static_cast<void*>(record));
  record->Active = 0;
  if (record->Waiter) {
    record->Waiter->post();
    record->Waiter = nullptr;
  }
  record->Free = 1;
  record->List->UnlockSpecial();
}

int SThreadImpl::IsValidHandle(const hozThreadHandle* handle) {
  ThreadRecord* record = nullptr;
  eachRecord([&](ThreadRecord* listed) {
    if (listed == handle->pThread) record = listed;
  });
  void* const named = static_cast<void*>(handle->pThread);
  if (!record || !pthread_equal(handle->self, record->Thread)) {
    HOZ_NOTE("Thread Handle Invalid: Handle = %p", named);
    return kThreadInvalid;
  }
  if (!EqualTime(handle->time, record->StartTime)) {
    HOZ_NOTE("User routine inactive (handle old): Handle = %p", named);
    return kThreadOld;
  }
  if (record->Free == 1) {
    HOZ_NOTE("User routine inactive and thread avail.: Handle = %p", named);
    return kThreadEnded;
  }
  if (record->Active != 1) {
    HOZ_NOTE("User routine inactive: Handle = %p", named);
    return kThreadEnded;
  }
  HOZ_NOTE("User routine active: Handle = %p", named);
  return kThreadOk;
}

int SThreadImpl::WaitThread(hozThreadHandle* handle) {
  list_->LockSpecial();
  const int code = IsValidHandle(handle);
  if (code != kThreadOk) {
    list_->UnlockSpecial();
    return code;
  }
  auto* waiter = new (std::nothrow) HozEvent;
  if (!waiter || !waiter->IsValid()) {
    delete waiter;
    list_->UnlockSpecial();
    hozError(nullptr, HOZRC_THREAD_NEW, 100, 0, 0, 2, __LINE__, "SThreadImpl::WaitThread",
             "$Revision: 1.3 $", "hozapthd", "HOZRC_THREAD_NEW");
    return kThreadNoEvent;
  }
  handle->pThread->Waiter = waiter;
  list_->UnlockSpecial();
  waiter->wait();
  delete waiter;
  return kThreadOk;
}

int SThreadImpl::QueryHandle(hozThreadHandle* handle) {
  list_->LockSpecial();
  const int code = IsValidHandle(handle);
  list_->UnlockSpecial();
  return code;
}

int SThreadImpl::ReturnHandle(hozThreadHandle* handle) {
  list_->LockSpecial();
  ThreadRecord* found = nullptr;
  eachRecord([&found](ThreadRecord* record) {
    if (!found && pthread_equal(record->Thread, pthread_self())) found = record;
  });
  int code = kThreadEnded;
  if (found) {
    handle->pThread = found;
    handle->self = found->Thread;
    handle->time = found->StartTime;
    HOZ_NOTE("ThreadInfo: pThread = %p, Identifier = %p\n", static_cast<void*>(found),
             reinterpret_cast<void*>(found->Thread));
    code = kThreadOk;
  } else {
    handle->pThread = nullptr;
    HOZ_NOTE("No active thread with Identifier = %p\n", reinterpret_cast<void*>(pthread_self()));
  }
  list_->UnlockSpecial();
  return code;
}

int SThreadImpl::StopFreeThreadsPrivate() {
  list_->LockSpecial();
  eachRecord([](ThreadRecord* record) {
    if (record->Free == 1 && record->Wake) {
      record->Stop = 1;
      record->Wake->post();
    }
  });
  list_->UnlockSpecial();
  return kThreadOk;
}

int SThreadImpl::StopAllThreads() {
  LockedList* list = list_;
  list->LockSpecial();
  eachRecord([](ThreadRecord* record) {
    if (record->Wake) {
      record->Stop = 1;
      record->DeleteList = 1;
      record->Wake->post();
    }
  });
  HOZ_NOTE("Exit with %X", static_cast<unsigned>(kThreadOk));
  const bool empty = list->Count() == 0;
  list->UnlockSpecial();
  // With no worker left to do it, the list goes now.
  if (empty) delete list;
  list_ = nullptr;
  return kThreadOk;
}

void SThreadImpl::DisplayThreads() {
  list_->LockSpecial();
  HOZ_NOTE("this = %p", static_cast<void*>(this));
  eachRecord([](ThreadRecord* record) {
    if (!record->Free && record->Active)
      HOZ_NOTE("%p started by %s:%d", static_cast<void*>(record), record->File ? record->File : "",
               record->Line);
    else if (!record->Free)
      HOZ_NOTE("%p not active and not free yet", static_cast<void*>(record));
    else
      HOZ_NOTE("%p free", static_cast<void*>(record));
  });
  list_->UnlockSpecial();
}

}  // namespace

void hozThreadHandle::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("pThread = %p", static_cast<void*>(pThread));
  HOZ_NOTE("self = %p", reinterpret_cast<void*>(self));
  TimePrint("time = %s", time);
}

int StartNamedThread(hozThreadHandle* handle, ThreadRoutineFn routine, void* argument,
                     const char* file, int line, const char* name) {
  HOZ_NOTE("Starting thread %s", name ? name : "");
  thread_ends::JoinEnding();
  std::lock_guard<std::mutex> hold(tableGate);
  if (!table) table = new SThreadImpl;
  if (!table->alive()) return kThreadInvalid;
  return table->StartThread(handle, routine, argument, file, line);
}

// The other calls that need a started table answer 33 without one.
namespace {
bool tableAlive() {
  std::lock_guard<std::mutex> hold(tableGate);
  return table && table->alive();
}
}  // namespace

int WaitNamedThread(hozThreadHandle* handle) {
  return tableAlive() ? table->WaitThread(handle) : kThreadInvalid;
}
int QueryThreadHandle(hozThreadHandle* handle) {
  return tableAlive() ? table->QueryHandle(handle) : kThreadInvalid;
}
// Without a table no thread is one of its workers.
int ReturnThreadHandle(hozThreadHandle* handle) {
  if (tableAlive()) return table->ReturnHandle(handle);
  handle->pThread = nullptr;
  return kThreadEnded;
}
int StopFreeThreads() {
  thread_ends::JoinEnding();
  return tableAlive() ? table->StopFreeThreadsPrivate() : kThreadInvalid;
}
int StopAllThreads() {
  std::lock_guard<std::mutex> hold(tableGate);
  return table && table->alive() ? table->StopAllThreads() : kThreadInvalid;
}
int WaitStoppedThreads(std::chrono::milliseconds patience) {
  return thread_ends::JoinAll(patience);
}
void DisplayThreads() {
  if (tableAlive()) table->DisplayThreads();
}

}  // namespace hoz
