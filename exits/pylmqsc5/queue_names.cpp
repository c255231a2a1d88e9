#include "queue_names.h"

#include <cctype>

#include "broker_error.h"
#include "oslayer/ascii_text.h"
#include "pylxtra/pyl_error_codes.h"
#include "queue_manager_names.h"

namespace mqsc {
namespace {

bool isHexDigit(char c) { return osl::isAsciiXdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool validBrokerQueueName(std::string_view name) {
  return exitcommon::validQueueName(name) && !name.starts_with("amq.");
}

QualifiedName resolveQueueName(std::string_view text, const std::string& defaultQmgr) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const size_t at = text.find('@');
  QualifiedName name;
  name.queue = text.substr(0, at);
  name.qmgr = at == text.npos ? std::string() : std::string(text.substr(at + 1));
  if (name.qmgr.empty()) name.qmgr = defaultQmgr;
  if (!validBrokerQueueName(name.queue) || !exitcommon::validQueueManagerName(name.qmgr))
    throw BrokerError(PYLRC_INVALID_QNAME, "Invalid queue name [" + std::string(text) + "]");
  return name;
}

bool isDynamicName(std::string_view queue) {
  // PREFIX "/TMP/" node "/" 24 hexadecimal digits.
  const size_t tmp = queue.find("/TMP/");
  if (tmp == queue.npos) return false;
  const size_t last = queue.rfind('/');
  if (last <= tmp + 4 || queue.size() - last - 1 != 24) return false;
  for (char c : queue.substr(last + 1))
    if (!isHexDigit(c)) return false;
  return true;
}

}  // namespace mqsc
