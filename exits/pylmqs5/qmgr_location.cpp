#include "qmgr_location.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "pylxtra/pyl_error_codes.h"
#include "sql.h"

namespace mqs {

std::string queueManagerFolder() {
  if (const char* folder = std::getenv("PYLMQS_QMGRDIR"); folder && *folder) return folder;
  if (const char* home = std::getenv("ORVANE_QUVO_HOME"); home && *home)
    return std::string(home) + "/var/qmgr";
  throw QmgrError(PYLRC_TRANSPORT_UNAVAILABLE,
                  "No queue-manager folder: set PYLMQS_QMGRDIR or ORVANE_QUVO_HOME");
}

std::string defaultQueueManager() {
  if (const char* name = std::getenv("PYLMQS_QMGR"); name && validQueueManagerName(name))
    return name;
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  std::string name;
  for (const char* c = host; *c && name.size() < kMaxQmgrName; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c))
                ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c)))
                : '_';
  return name.empty() ? "QMGR" : name;
}

bool validQueueManagerName(std::string_view name) {
  if (name.empty() || name.size() > kMaxQmgrName || name.find("..") != name.npos) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-' &&
        c != '%')
      return false;
  return name != ".";
}

bool validQueueName(std::string_view name) {
  if (name.empty() || name.size() > kMaxQueueName) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) <= ' ' || c == '@' || c == '*' || c == 0x7f) return false;
  return true;
}

bool splitQualifiedName(std::string_view text, QualifiedName& out) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const size_t at = text.find('@');
  const std::string_view queue = text.substr(0, at);
  const std::string_view qmgr = at == text.npos ? std::string_view() : text.substr(at + 1);
  if (!validQueueName(queue) || (!qmgr.empty() && !validQueueManagerName(qmgr))) return false;
  out.queue = queue;
  out.qmgr = qmgr;
  return true;
}

}  // namespace mqs
