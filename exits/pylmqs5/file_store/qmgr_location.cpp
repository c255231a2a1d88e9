/*
 * Finds the queue-manager folder and default name from the environment, read anew at each call,
 * and splits qualified queue names into checked parts.
 */
#include "file_store/qmgr_location.h"

#include <cstdlib>

#include "file_store/sql.h"
#include "pylxtra/pyl_error_codes.h"

namespace mqs {

std::string queueManagerFolder() {
  if (const char* folder = std::getenv("PYLMQS_QMGRDIR"); folder && *folder) return folder;
  if (const char* home = std::getenv("ORVANE_QUVO_HOME"); home && *home)
    return std::string(home) + "/var/qmgr";
  throw QmgrError(PYLRC_TRANSPORT_UNAVAILABLE,
                  "No queue-manager folder: set PYLMQS_QMGRDIR or ORVANE_QUVO_HOME");
}

std::string defaultQueueManager() {
  return exitcommon::defaultQueueManager(std::getenv("PYLMQS_QMGR"));
}

bool splitQualifiedName(std::string_view text, QualifiedName& out) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Cuts at the first '@': "a@b@c" leaves "b@c" as the queue manager, for the name check to
  // refuse.
  const size_t at = text.find('@');
  const std::string_view queue = text.substr(0, at);
  const std::string_view qmgr = at == text.npos ? std::string_view() : text.substr(at + 1);
  // "Q1@" passes like "Q1", with an empty qmgr; `out` is written only once both parts passed.
  if (!validQueueName(queue) || (!qmgr.empty() && !validQueueManagerName(qmgr))) return false;
  out.queue = queue;
  out.qmgr = qmgr;
  return true;
}

}  // namespace mqs
