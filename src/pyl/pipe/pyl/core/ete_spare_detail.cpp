/*
 * Hands one detail block from a released theme to the next theme of the same connection. Keeping
 * moves the pointer out of the theme, taking moves it into another with its used bytes zeroed, and
 * releasing gives back a spare nobody took, so the block has one holder at a time.
 */
#include "core/ete_spare_detail.h"

#include <algorithm>
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/ete_info.h"
#include "core/memory_block.h"
#include "core/own_thread_blocks.h"
#include "core/thread_context.h"

namespace pyl {
namespace {

constexpr uint32_t kSpareDetailLimit = 8192;  // a longer flow's block goes back

}  // namespace

bool keepSpareDetail(PylConnection& connection, PylEteInfo& ete) {
  PylEteConnection& kept = connection.ete;
  // A terminating connection keeps nothing: its blocks are being released.
  if (!ete.data || kept.spareDetail || !ownThreadConnection(connection) ||
      contextIsTerminating(*connection.context))
    return false;
  const PylBlockHeader* header = ownThreadBlock(ete.data);
  if (!header || header->size > kSpareDetailLimit) return false;
  kept.spareDetail = ete.data;
  // The theme wrote no further than its capacity.
  kept.spareDetailUsed = std::min(std::max(ete.dataCapacity, ete.dataLength), header->size);
  ete.data = nullptr;
  ete.dataLength = ete.dataCapacity = ete.committedLength = 0;
  return true;
}

bool takeSpareDetail(PylConnection& connection, PylEteInfo& ete, uint32_t size) {
  PylEteConnection& kept = connection.ete;
  if (ete.data || !kept.spareDetail || !ownThreadConnection(connection)) return false;
  void* spare = kept.spareDetail;
  const uint32_t used = kept.spareDetailUsed;
  // Cleared before the checks, so no failure below leaves the connection pointing at a block it
  // gave up.
  kept.spareDetail = nullptr;
  kept.spareDetailUsed = 0;
  const PylBlockHeader* header = ownThreadBlock(spare);
  if (!header) return false;
  if (header->size < size) {
    pylBufferRelease(0, spare);
    return false;
  }
  // Bytes past the used count are still zero, so clearing stops there.
  std::memset(spare, 0, std::min(used, header->size));
  ete.data = spare;
  ete.dataLength = ete.committedLength = 0;
  ete.dataCapacity = size;
  return true;
}

void releaseSpareDetail(PylConnection& connection) {
  void* spare = connection.ete.spareDetail;
  connection.ete.spareDetail = nullptr;
  connection.ete.spareDetailUsed = 0;
  if (spare && libraryBlock(spare)) pylBufferRelease(0, spare);
}

}  // namespace pyl
