// Whether a queue manager is there to take a message: its file is made by
// the first process that runs it (a server opening its input queue). A put
// to a queue manager without one would make the file, and the message would
// wait there for a server that never comes.
#pragma once

#include <string>

namespace mqs {

// Throws QmgrError (PYLRC_UNKNOWN_OBJECT) naming the queue manager and its
// file when the file is not in the queue-manager folder.
void requireQueueManagerFile(const std::string& qmgr);

}  // namespace mqs
