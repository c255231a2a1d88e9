/*
 * Tells whether a block or a connection belongs to the calling thread, by comparing the thread id
 * in the block header or the connection's context with pthread_self().
 */
#include "core/own_thread_blocks.h"

#include <pthread.h>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/memory_block.h"
#include "core/thread_context.h"

namespace pyl {

PylBlockHeader* ownThreadBlock(const void* data) {
  PylBlockHeader* header = libraryBlock(data);
  if (!header || !(header->flags & PYL_BLOCK_CONTEXT) ||
      !pthread_equal(header->ownerThread, pthread_self()))
    return nullptr;
  return header;
}

bool ownThreadConnection(const PylConnection& connection) {
  // A connection without a context belongs to no thread.
  return connection.context && pthread_equal(connection.context->ownerThread, pthread_self());
}

}  // namespace pyl
