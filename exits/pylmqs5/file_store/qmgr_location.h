// Where queue managers live and which names they may have.
#pragma once

#include <string>
#include <string_view>

#include "queue_manager_names.h"

namespace mqs {

using exitcommon::kMaxQmgrName;
using exitcommon::kMaxQueueName;
using exitcommon::validQueueManagerName;
using exitcommon::validQueueName;

// The folder of the queue-manager files: PYLMQS_QMGRDIR when it is set,
// else $ORVANE_QUVO_HOME/var/qmgr. Throws QmgrError when neither is set.
std::string queueManagerFolder();

// The queue manager the host-name call names: PYLMQS_QMGR, else the
// machine's host name in upper case, cut to a valid name.
std::string defaultQueueManager();

// A queue-manager name becomes a file name (validQueueManagerName refuses
// ".." and "."); queue names are stored, never turned into paths.

struct QualifiedName {
  std::string queue;
  std::string qmgr;  // empty: the default queue manager
};

// "queue@qmgr" (trailing blanks cut); false when the text has more '@'s
// or a part is not a valid name.
bool splitQualifiedName(std::string_view text, QualifiedName& out);

}  // namespace mqs
