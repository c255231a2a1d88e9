// Salvage of a queue-manager file damaged at the page level, where every
// get and commit fails: every message that can still be read (checksum and
// all) is copied into a new file, which takes the old one's name; the old
// file, with its log, is kept beside it. The queues keep their ids and the
// messages their arrival numbers, so the memory store and the table of held
// messages still match them. Messages got in a unit that never ended come
// back visible with their backout count raised, as a recovery returns them.
// The queue manager must not be in use by any process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mqs {

struct SalvageReport {
  std::string keptAs;                   // the old file's new name
  int64_t queues = 0;                   // queues copied
  int64_t messages = 0;                 // messages copied
  std::vector<std::string> unreadable;  // what could not be read, one item each
};

// Throws QmgrError when the file is missing, is in use by a process, or the
// new file cannot be written; the old file is then left where it was.
SalvageReport salvageQueueManager(const std::string& folder, const std::string& qmgr);

}  // namespace mqs
