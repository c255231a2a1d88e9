#include "queue_manager_names.h"

#include <unistd.h>

#include <cctype>
#include "oslayer/ascii_text.h"

namespace exitcommon {

bool validQueueManagerName(std::string_view name) {
  if (name.empty() || name.size() > kMaxQmgrName || name.find("..") != name.npos) return false;
  for (char c : name)
    if (!osl::isAsciiAlnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-' &&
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

bool isDynamicName(std::string_view queue) {
  const size_t tmp = queue.find("/TMP/");
  if (tmp == queue.npos) return false;
  const size_t last = queue.rfind('/');
  if (last <= tmp + 4 || queue.size() - last - 1 != 24) return false;
  for (char c : queue.substr(last + 1))
    if (!osl::isAsciiXdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string defaultQueueManager(const char* configured) {
  if (configured && validQueueManagerName(configured)) return configured;
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  std::string name;
  for (const char* c = host; *c && name.size() < kMaxQmgrName; ++c)
    name += osl::isAsciiAlnum(static_cast<unsigned char>(*c))
                ? static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(*c)))
                : '_';
  return name.empty() ? "QMGR" : name;
}

}  // namespace exitcommon
