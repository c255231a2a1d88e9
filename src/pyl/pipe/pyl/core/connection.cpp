/*
 * Creates and unlinks connection blocks and resolves handles to them. A handle is tried against
 * the innermost scope's shortcut, then the thread's pinned connections, then the handle table,
 * where a route leads on to its owning connection. The shortcut and the pins are thread-local, so
 * a connection has to be detached on the thread that resolved it, which clears both. The detach
 * count tells scopes still open not to bring back what they saved.
 */
#include "core/connection.h"

#include <cerrno>
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/handle_table.h"
#include "core/pyl_mutex.h"
#include "core/record_error.h"
#include "core/route_handles.h"
#include "core/thread_context.h"
#include "oslayer/clock.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

// A thread ending its last connection reads every context's first
// connection under the context-list mutex; the owner writes it there too.
void setFirstConnection(PylThreadContext& context, HPYL handle) {
  ScopedMutexWait lock(processMutexes().contextList);
  context.firstConnection = handle;
}

}  // namespace

namespace connection_detail {

PYL_STATIC_TLS __thread ResolvedShortcut shortcut;
PYL_STATIC_TLS __thread KeptConnections kept;

PylConnection* lookUpConnection(HPYL handle) {
  uint32_t kind = 0;
  void* block = handleLookupKind(handle, kind);
  switch (kind) {
    case PYL_CONNECTION_SIGNATURE: {
      auto* connection = static_cast<PylConnection*>(block);
      // Pins are made by the owner thread alone, because a detach clears just the pins of the
      // thread it runs on. The slot index moves on only after a successful pin; with two slots it
      // runs 0, 1, 0, so the older pin is replaced.
      if (pthread_equal(connection->ownerThread, pthread_self()) &&
          handle_detail::makePin(handle, block, kind, kept.pins[kept.next]))
        kept.next = (kept.next + 1) % KeptConnections::kKept;
      return connection;
    }
    case PYL_ROUTE_SIGNATURE:
      return routeConnection(*static_cast<PylRoute*>(block));
    default:
      return nullptr;
  }
}

}  // namespace connection_detail

using connection_detail::ResolvedShortcut;
using connection_detail::shortcut;

PylConnection* routeConnection(const PylRoute& route) {
  const HPYL owner = route.connection;
  if (owner != 0 && owner == shortcut.handle) return shortcut.connection;
  return handleBlock<PylConnection>(owner, PYL_CONNECTION_SIGNATURE);
}

ResolvedConnectionScope::ResolvedConnectionScope(HPYL handle, PylConnection* connection)
    : savedHandle_(shortcut.handle),
      savedConnection_(shortcut.connection),
      savedDetaches_(shortcut.detaches) {
  // A null connection is stored with handle 0, which resolveConnection never matches, so look-ups
  // inside the scope go on to the pins and the table.
  shortcut.handle = connection ? handle : 0;
  shortcut.connection = connection;
}

ResolvedConnectionScope::~ResolvedConnectionScope() {
  // A detach of any connection on this thread counts, not just the saved one: with 3 saved and 4
  // now, the shortcut is cleared and later look-ups take the longer path.
  const bool detached = shortcut.detaches != savedDetaches_;
  shortcut.handle = detached ? 0 : savedHandle_;
  shortcut.connection = detached ? nullptr : savedConnection_;
}

HPYL connectionHandle(const PylConnection& connection) { return connection.self; }

int32_t connectionCreate(int32_t elementType, HPYL* handle) {
  PylThreadContext* context = pylContextAccess();
  if (!context) {
    PYL_RECORD_ERROR(PYLRC_STORAGE_FAILURE, PYLOPTYPE_CLIB, ENOMEM, 1, PYLETYPE_ERROR,
                     "Unable to access/allocate thread details");
    return 0;
  }
  void* block = nullptr;
  if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT, sizeof(PylConnection), &block)) return 0;
  auto* connection = static_cast<PylConnection*>(block);
  HPYL created = handleForNewBlock(connection, PYL_CONNECTION_SIGNATURE);
  if (created == 0) return 0;
  if (int rc = connection->mutex.init(); rc != 0) {
    PYL_RECORD_ERROR(PYLRC_MUTEX_FAILURE, PYLOPTYPE_CLIB, rc, 1, PYLETYPE_ERROR, nullptr);
    pylBufferRelease(0, block);
    return 0;
  }
  connection->signature = PYL_CONNECTION_SIGNATURE;
  connection->self = created;
  connection->context = context;
  connection->ownerThread = context->ownerThread;
  osl::WallTime now = osl::wallClock();
  connection->timeSeconds = static_cast<int32_t>(now.seconds);
  connection->timeMillis = now.milliseconds;
  connection->elementType = elementType;
  connection->previous = context->lastConnection;
  // With no block behind the last handle, the new connection is also the context's first. The list
  // is changed only here, after the steps that can fail.
  if (auto* last = handleBlock<PylConnection>(context->lastConnection, PYL_CONNECTION_SIGNATURE))
    last->next = created;
  else
    setFirstConnection(*context, created);
  context->lastConnection = created;
  *handle = created;
  return 1;
}

void connectionDetach(PylConnection& connection) {
  // Counted before the shortcut is cleared, as the cleared shortcut must carry the new count to
  // the destructors of open scopes.
  ++shortcut.detaches;
  if (shortcut.connection == &connection)
    shortcut = ResolvedShortcut{0, nullptr, shortcut.detaches};
  connection_detail::kept = connection_detail::KeptConnections{};
  PylThreadContext& context = *connection.context;
  // Both neighbours are fetched before any link changes. For a sole connection both are null, and
  // the context's first and last handles become 0.
  auto* next = handleBlock<PylConnection>(connection.next, PYL_CONNECTION_SIGNATURE);
  auto* previous = handleBlock<PylConnection>(connection.previous, PYL_CONNECTION_SIGNATURE);
  if (next)
    next->previous = connection.previous;
  else
    context.lastConnection = connection.previous;
  if (previous)
    previous->next = connection.next;
  else
    setFirstConnection(context, connection.next);
  connection.next = connection.previous = 0;
  connection.mutex.destroy();
}

}  // namespace pyl
