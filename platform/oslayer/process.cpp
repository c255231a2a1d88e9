#include "oslayer/process.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace osl {

std::string computerName() {
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) != 0) return {};
  std::string name(host);
  if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  if (name.size() > 15) name.resize(15);
  return name;
}

uint32_t processId() { return static_cast<uint32_t>(getpid()); }

uint64_t threadId() { return static_cast<uint64_t>(syscall(SYS_gettid)); }

std::string programPath() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return std::string(path, static_cast<size_t>(n));
}

}  // namespace osl
