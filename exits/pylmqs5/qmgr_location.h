// Where queue managers live and which names they may have.
#pragma once

#include <string>
#include <string_view>

namespace mqs {

inline constexpr size_t kMaxQmgrName = 48;
inline constexpr size_t kMaxQueueName = 48;

// The folder of the queue-manager files: PYLMQS_QMGRDIR when it is set,
// else $ORVANE_QUVO_HOME/var/qmgr. Throws QmgrError when neither is set.
std::string queueManagerFolder();

// The queue manager the host-name call names: PYLMQS_QMGR, else the
// machine's host name in upper case, cut to a valid name.
std::string defaultQueueManager();

// A queue-manager name becomes a file name: letters, digits and . _ - %
// only, no "..", 1 to kMaxQmgrName characters.
bool validQueueManagerName(std::string_view name);

// Queue names are stored, never turned into paths: 1 to kMaxQueueName
// printable characters without '@', '*' or blanks.
bool validQueueName(std::string_view name);

struct QualifiedName {
  std::string queue;
  std::string qmgr;  // empty: the default queue manager
};

// "queue@qmgr" (trailing blanks cut); false when the text has more '@'s
// or a part is not a valid name.
bool splitQualifiedName(std::string_view text, QualifiedName& out);

}  // namespace mqs
