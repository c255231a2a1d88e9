#include "directory/directory_stamp.h"

#include <atomic>

#include "directory/lookup_caches.h"

namespace pyl {
namespace {

std::atomic<uint64_t> itemChanges{0};

const PylExitNode* firstAsked(const PylConnection& connection, const DirectoryWalk& walk) {
  for (const PylExitNode* node = connection.exits.chains[PYLXTYPE_ROUTER].head; node;
       node = node->next)
    if (takesPart(*node, walk)) return node;
  return nullptr;
}

}  // namespace

std::optional<DirectoryStamp> directoryStamp(PylConnection& connection, const DirectoryWalk& walk) {
  const PylExitNode* first = firstAsked(connection, walk);
  if (!first) return std::nullopt;
  const uint64_t changes = itemChanges.load(std::memory_order_acquire);
  uint32_t count = 0;
  const WalkResult counted = walkDirectoryExits(
      &connection, {PYLXDIR_MOD_COUNT, PYL_WALK_NEVER}, [&](PylExitNode& node, PYLXFUNC f) {
        return reinterpret_cast<PYLXDIR_MOD_COUNT_FN>(f)(&node.ctl, &count);
      });
  if (counted.outcome != WalkOutcome::Answered || counted.answeredBy != first) return std::nullopt;
  return DirectoryStamp{count, changes, first};
}

PylKeptStamp keptStamp(const PylConnection& connection, const DirectoryStamp& stamp) {
  return PylKeptStamp{stamp.modCount, stamp.changes, stamp.exit, connectionNow(connection)};
}

bool stillHolds(const PylConnection& connection, const PylKeptStamp& kept,
                const DirectoryStamp& stamp) {
  return kept.exitNode == stamp.exit && kept.modCount == stamp.modCount &&
         kept.changes == stamp.changes &&
         !ageExceeds(stampAge(kept.loaded, connectionNow(connection)),
                     connection.directory.formatCache.expiry);
}

void noteDirectoryItemChange() { itemChanges.fetch_add(1, std::memory_order_acq_rel); }

}  // namespace pyl
