#include "exits/thread_exit.h"

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "exits/exits.h"

namespace pyl {
namespace {

struct ThreadExitHook {
  PylThreadContext* context = nullptr;
  ~ThreadExitHook() {
    // Only a context still registered for this thread is ended; one ended by
    // pylTerminateThread is gone from the list already.
    if (context && contextOfThread(pthread_self()) == context) endAbandonedContext(context);
  }
};

thread_local ThreadExitHook hook;

}  // namespace

void armThreadExitHook(PylThreadContext* context) { hook.context = context; }

void endAbandonedContext(PylThreadContext* context) {
  while (HPYL handle = context->firstConnection) {
    PylConnection* connection = resolveConnection(handle);
    if (!connection) break;
    pylExitTerminate(handle, 0);
    pylBufferTerminate(handle, PYL_SCOPE_CONNECTION);
    connectionDetach(*connection);
    pylBufferRelease(0, connection);
  }
  releaseIdleInstances(0);
  pylThemeTerminate(context);
  pylBufferTerminate(0, PYL_SCOPE_THREAD);
  pylTerminateThread(context);
}

}  // namespace pyl
