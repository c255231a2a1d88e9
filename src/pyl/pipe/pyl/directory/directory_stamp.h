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

// For the length of one call the stamps read the exit's modification count
// once: a put's look-ups (its profile, its service, the transformation
// answer) would each ask the exit within microseconds. An item change in the
// process, or a count that could not be read, has the exit asked again; the
// thread's recorded errors are cleared as before the exit's call.
class CallStampScope {
 public:
  explicit CallStampScope(PylConnection* connection);
  ~CallStampScope();
  CallStampScope(const CallStampScope&) = delete;
  CallStampScope& operator=(const CallStampScope&) = delete;

 private:
  PylConnection* connection_;
  PylCallModCount outer_;  // a nested call's scope gives the outer one back
};

}  // namespace pyl
