// Queue and queue-manager names as the core gives them, and the broker
// queue each one becomes.
#pragma once

#include <string>
#include <string_view>

namespace mqsc {

// A queue name both exits take that is not one of the broker's own "amq."
// names.
bool validBrokerQueueName(std::string_view name);

struct QualifiedName {
  std::string queue;
  std::string qmgr;  // never empty once resolved

  // The broker queue: "queue@qmgr", so queues of two queue managers that
  // share a broker stay apart.
  std::string brokerQueue() const { return queue + "@" + qmgr; }
};

// "queue@qmgr" or "queue" (trailing blanks cut; an empty queue manager
// becomes `defaultQmgr`). Throws BrokerError 65 for a name that is not
// allowed, with the name in the text.
QualifiedName resolveQueueName(std::string_view text, const std::string& defaultQmgr);

}  // namespace mqsc
