// What a directory answer depended on: the modification count of the exit
// that gave it and the item changes made in this process (a file directory
// keeps one count for ever). The connection's kept answers are taken again
// only under the same stamp.
#pragma once

#include <cstdint>
#include <optional>

#include "core/connection.h"
#include "directory/directory_walk.h"

namespace pyl {

struct DirectoryStamp {
  uint32_t modCount;
  uint64_t changes;
  const PylExitNode* exit;  // the first exit the look-up asks
};

// The stamp of the exit the walk asks first, if that exit gives a
// modification count.
std::optional<DirectoryStamp> directoryStamp(PylConnection& connection, const DirectoryWalk& walk);

// The stamp as a connection keeps it, loaded now.
PylKeptStamp keptStamp(const PylConnection& connection, const DirectoryStamp& stamp);

// Whether an answer kept under `kept` may be taken under `stamp`: the same
// exit, count and item changes, and not older than the format cache's
// expiry (a directory server whose count cannot be read keeps one too).
bool stillHolds(const PylConnection& connection, const PylKeptStamp& kept,
                const DirectoryStamp& stamp);

// Counts the process's directory item changes.
void noteDirectoryItemChange();

}  // namespace pyl
