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

struct ModCount {
  uint32_t count;
  const void* answeredBy;
};

// The count of the first exit that gives one, read once in a call's scope.
std::optional<ModCount> modCountOf(PylConnection& connection, uint64_t changes) {
  PylCallModCount& kept = connection.directory.callModCount;
  if (kept.open && kept.filled && kept.changes == changes) {
    clearBeforeExitCall();
    return ModCount{kept.modCount, kept.answeredBy};
  }
  uint32_t count = 0;
  const WalkResult counted = walkDirectoryExits(
      &connection, {PYLXDIR_MOD_COUNT, PYL_WALK_NEVER}, [&](PylExitNode& node, PYLXFUNC f) {
        return reinterpret_cast<PYLXDIR_MOD_COUNT_FN>(f)(&node.ctl, &count);
      });
  if (counted.outcome != WalkOutcome::Answered) return std::nullopt;
  if (kept.open) kept = PylCallModCount{1, 1, count, changes, counted.answeredBy};
  return ModCount{count, counted.answeredBy};
}

}  // namespace

std::optional<DirectoryStamp> directoryStamp(PylConnection& connection, const DirectoryWalk& walk) {
  const PylExitNode* first = firstAsked(connection, walk);
  if (!first) return std::nullopt;
  const uint64_t changes = itemChanges.load(std::memory_order_acquire);
  const std::optional<ModCount> counted = modCountOf(connection, changes);
  if (!counted || counted->answeredBy != first) return std::nullopt;
  return DirectoryStamp{counted->count, changes, first};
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

CallStampScope::CallStampScope(PylConnection* connection)
    : connection_(connection),
      outer_(connection ? connection->directory.callModCount : PylCallModCount{}) {
  if (connection_) connection_->directory.callModCount = PylCallModCount{1, 0, 0, 0, nullptr};
}

CallStampScope::~CallStampScope() {
  if (connection_) connection_->directory.callModCount = outer_;
}

}  // namespace pyl
