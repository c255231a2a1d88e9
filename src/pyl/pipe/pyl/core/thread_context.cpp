#include "core/thread_context.h"

#include <atomic>
#include <cstdlib>

#include "core/buffer_blocks.h"
#include "core/call_record.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/static_tls.h"
#include "core/sys_config.h"
#include "core/trailer_state.h"
#include "directory/directory_access.h"
#include "exits/thread_exit.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// Head of the context list, newest first; guarded by the context-list mutex.
PylThreadContext* contextListHead = nullptr;

// Counts the contexts taken off the list (changed under the list mutex): a
// thread's remembered context is good while the count is the one it saw.
std::atomic<uint64_t> contextsEnded{0};

struct RememberedContext {
  PylThreadContext* context;
  uint64_t ended;
};
PYL_STATIC_TLS thread_local RememberedContext remembered{};

PylProcessMutexes* createProcessMutexes() {
  // Never destroyed: other threads may still wait on them while the process ends.
  auto* mutexes = new PylProcessMutexes;
  mutexes->contextList.init();
  mutexes->module.init();
  mutexes->themeId.init();
  mutexes->exit.init();
  return mutexes;
}

PylThreadContext* findContext(pthread_t thread) {
  for (PylThreadContext* c = contextListHead; c; c = c->next)
    if (pthread_equal(c->ownerThread, thread)) return c;
  return nullptr;
}

PylThreadContext* createContext(pthread_t thread) {
  auto* context = static_cast<PylThreadContext*>(std::calloc(1, sizeof(PylThreadContext)));
  auto* record = static_cast<PYLCALLRECORD*>(std::calloc(1, sizeof(PYLCALLRECORD)));
  if (!context || !record) {
    std::free(context);
    std::free(record);
    return nullptr;
  }
  if (!pylSetThreadConfig(context, thread, record)) {
    std::free(record);
    std::free(context);
    return nullptr;
  }
  context->next = contextListHead;
  contextListHead = context;
  return context;
}

bool createContextMutexes(PylThreadContext& context) {
  PylMutex* mutexes[] = {&context.buffers.mutex, &context.node.mutex, &context.ils.mutex};
  for (size_t i = 0; i < std::size(mutexes); ++i) {
    if (mutexes[i]->init() != 0) {
      while (i > 0) mutexes[--i]->destroy();
      return false;
    }
  }
  return true;
}

void freeErrorTexts(PylThreadContext& context) {
  std::free(context.mainText);
  std::free(context.subText);
  context.mainText = context.subText = nullptr;
  context.mainTextSize = context.subTextSize = 0;
  context.mainTextHolds = context.subTextHolds = nullptr;
}

}  // namespace

PylProcessMutexes& processMutexes() {
  static PylProcessMutexes* mutexes = createProcessMutexes();
  return *mutexes;
}

PylThreadContext* contextOfThread(pthread_t thread) {
  if (remembered.context && pthread_equal(thread, pthread_self()) &&
      remembered.ended == contextsEnded.load(std::memory_order_acquire))
    return remembered.context;
  PylMutex& listMutex = processMutexes().contextList;
  if (listMutex.wait() != 0) return nullptr;
  PylThreadContext* context = findContext(thread);
  listMutex.release();
  return context;
}

}  // namespace pyl

using namespace pyl;

namespace {

// The calling thread's context looked up (or made) under the list mutex:
// apart from the fast path, so that the path taken on almost every call
// saves no registers.
[[gnu::noinline]] PylThreadContext* lookUpContext() {
  pthread_t self = pthread_self();
  PylMutex& listMutex = processMutexes().contextList;
  if (listMutex.wait() != 0) return nullptr;
  PylThreadContext* context = findContext(self);
  if (!context && (context = createContext(self))) armThreadExitHook(context);
  remembered = {context, contextsEnded.load(std::memory_order_relaxed)};
  listMutex.release();
  if (!context) return nullptr;

  if (!(context->flags & PYL_CTX_MUTEXES) && createContextMutexes(*context)) {
    context->flags |= PYL_CTX_MUTEXES;
    if (!(context->flags & PYL_CTX_SYSCONFIG)) {
      context->flags |= PYL_CTX_SYSCONFIG;
      pylInitSysConfig(context);
    }
  }
  return context;
}

}  // namespace

PylThreadContext* pylContextAccess() {
  if (remembered.context && remembered.ended == contextsEnded.load(std::memory_order_acquire) &&
      (remembered.context->flags & PYL_CTX_MUTEXES))
    return remembered.context;
  return lookUpContext();
}

void pylTerminateThread(PylThreadContext* context) {
  PYL_CORE_FUNCTION(fid::TerminateThread, "context=%p", static_cast<void*>(context));
  if (!context) return;
  std::free(context->callRecordBlock);
  context->callRecordBlock = nullptr;
  std::free(context->environmentData);
  context->environmentData = nullptr;
  context->flags &= ~(PYL_CTX_ENVDATA | PYL_CTX_FASTPATH);
  freeErrorTexts(*context);
  trailerStateRelease(*context);
  freeSpareBlocks(context->buffers.spares);

  PylMutex& listMutex = processMutexes().contextList;
  if (listMutex.wait() != 0) {
    PYL_TRACE_NOTE("Context list mutex wait failed");
    return;
  }
  for (PylThreadContext** link = &contextListHead; *link; link = &(*link)->next) {
    if (*link == context) {
      *link = context->next;
      break;
    }
  }
  contextsEnded.fetch_add(1, std::memory_order_release);
  if (context->flags & PYL_CTX_MUTEXES) {
    context->buffers.mutex.destroy();
    context->node.mutex.destroy();
    context->ils.mutex.destroy();
  }
  std::free(context);
  // The directory identity is the process's while any connection lives.
  bool connectionsRemain = false;
  for (PylThreadContext* other = contextListHead; other; other = other->next)
    if (other->firstConnection) connectionsRemain = true;
  // Reset before the list is released: a connection opened meanwhile on
  // another thread keeps the identity it was opened with.
  if (!connectionsRemain) pylResetDirAccess();
  if (listMutex.release() != 0) PYL_TRACE_NOTE("Context list mutex release failed");
  pylFfdcReleaseThread();
}
