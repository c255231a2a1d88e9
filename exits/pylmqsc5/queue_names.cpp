/*
 * Splits the core's queue text into queue and queue manager, filling in the default first and
 * checking both halves last, so a bad default is refused too.
 */
#include "queue_names.h"

#include "broker_error.h"
#include "pylxtra/pyl_error_codes.h"
#include "queue_manager_names.h"

namespace mqsc {

bool validBrokerQueueName(std::string_view name) {
  return exitcommon::validQueueName(name) && !name.starts_with("amq.");
}

QualifiedName resolveQueueName(std::string_view text, const std::string& defaultQmgr) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const size_t at = text.find('@');
  QualifiedName name;
  // Without '@', `at` is npos and the whole text is the queue; "A@B@C" gives "A" and "B@C".
  name.queue = text.substr(0, at);
  name.qmgr = at == text.npos ? std::string() : std::string(text.substr(at + 1));
  if (name.qmgr.empty()) name.qmgr = defaultQmgr;
  if (!validBrokerQueueName(name.queue) || !exitcommon::validQueueManagerName(name.qmgr))
    throw BrokerError(PYLRC_INVALID_QNAME, "Invalid queue name [" + std::string(text) + "]");
  return name;
}

}  // namespace mqsc
