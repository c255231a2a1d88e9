#include "core/spare_workflow.h"

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/memory_block.h"
#include "core/own_thread_blocks.h"
#include "core/thread_context.h"

namespace pyl {
namespace {

// A response's workflow has no routes (1756 bytes) and a request's a few;
// a larger block goes back.
constexpr uint32_t kSpareWorkflowLimit = 8192;

void*& slotOf(PylConnection& connection, SpareWorkflow kind) {
  return connection.spareWorkflows[static_cast<uint32_t>(kind)];
}

// The spare of the kind, taken out of the connection; null when it has none
// or it is not a live block of the calling thread.
const PylBlockHeader* takeSpare(PylConnection& connection, SpareWorkflow kind) {
  void*& slot = slotOf(connection, kind);
  if (!slot || !ownThreadConnection(connection)) return nullptr;
  void* spare = slot;
  slot = nullptr;
  return ownThreadBlock(spare);
}

}  // namespace

bool keepSpareWorkflow(PylConnection& connection, SpareWorkflow kind, void* workflow) {
  // A terminating connection keeps nothing: its blocks are being released.
  if (!workflow || slotOf(connection, kind) || !ownThreadConnection(connection) ||
      contextIsTerminating(*connection.context))
    return false;
  const PylBlockHeader* header = ownThreadBlock(workflow);
  if (!header || header->size > kSpareWorkflowLimit) return false;
  slotOf(connection, kind) = workflow;
  return true;
}

PYLBUFFER takeReceivedSpare(PylConnection& connection) {
  const PylBlockHeader* header = takeSpare(connection, SpareWorkflow::Received);
  return header ? PYLBUFFER{PYLBUFFER_LIBRARY, header->size, header->data} : PYLBUFFER{};
}

void* takeRequestSpare(PylConnection& connection, uint32_t size, uint32_t flags) {
  const PylBlockHeader* header = takeSpare(connection, SpareWorkflow::Request);
  if (!header) return nullptr;
  if (header->size == size && (header->flags & ~PYL_BLOCK_HANDLED) == flags &&
      !(header->flags & PYL_BLOCK_HANDLED))
    return header->data;
  pylBufferRelease(0, header->data);
  return nullptr;
}

void releaseSpareWorkflows(PylConnection& connection) {
  for (void*& spare : connection.spareWorkflows) {
    void* block = spare;
    spare = nullptr;
    if (block && libraryBlock(block)) pylBufferRelease(0, block);
  }
}

}  // namespace pyl
