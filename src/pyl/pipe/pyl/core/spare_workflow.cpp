#include "core/spare_workflow.h"

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/memory_block.h"
#include "core/own_thread_blocks.h"
#include "core/thread_context.h"

namespace pyl {
namespace {

// A response's workflow has no routes (1756 bytes); a larger block goes back.
constexpr uint32_t kSpareWorkflowLimit = 8192;

}  // namespace

bool keepSpareWorkflow(PylConnection& connection, void* workflow) {
  // A terminating connection keeps nothing: its blocks are being released.
  if (!workflow || connection.spareWorkflow || !ownThreadConnection(connection) ||
      contextIsTerminating(*connection.context))
    return false;
  const PylBlockHeader* header = ownThreadBlock(workflow);
  if (!header || header->size > kSpareWorkflowLimit) return false;
  connection.spareWorkflow = workflow;
  return true;
}

PYLBUFFER takeSpareWorkflow(PylConnection& connection) {
  void* spare = connection.spareWorkflow;
  if (!spare || !ownThreadConnection(connection)) return PYLBUFFER{};
  connection.spareWorkflow = nullptr;
  const PylBlockHeader* header = ownThreadBlock(spare);
  return header ? PYLBUFFER{PYLBUFFER_LIBRARY, header->size, spare} : PYLBUFFER{};
}

void releaseSpareWorkflow(PylConnection& connection) {
  void* spare = connection.spareWorkflow;
  connection.spareWorkflow = nullptr;
  if (spare && libraryBlock(spare)) pylBufferRelease(0, spare);
}

}  // namespace pyl
