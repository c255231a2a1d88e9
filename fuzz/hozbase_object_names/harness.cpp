// Names found in /dev/shm, which any user may make: the first byte picks
// the instance (none, or "F1"), the rest is the name. A name read as a
// process's must be built from that pid exactly as the process builds its
// own, and every pid read back names it again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "hozbase/kernel_names.h"

namespace {

void useInstance(bool withInstance) {
  static int current = -1;
  if (current == static_cast<int>(withInstance)) return;
  setenv("HOZINSTANCE", withInstance ? "F1" : "", 1);
  if (!hoz::PlatformInitialize("hozfuzz", 1)) std::abort();
  current = withInstance;
}

bool digitsOnly(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 256) return 0;
  useInstance(data[0] & 1);
  const std::string name(reinterpret_cast<const char*>(data) + 1, size - 1);
  int64_t pid = 0;
  if (hoz::ProcessOfName(name, pid)) {
    const std::string start = hoz::ProcessNamePrefix(pid);
    if (pid <= 0 || name.compare(0, start.size(), start) != 0) std::abort();
    if (!digitsOnly(name.substr(start.size())) || !hoz::NameOfThisInstance(name)) std::abort();
  }
  int64_t again = 0;
  if (pid > 0 && (!hoz::ProcessOfName(hoz::ProcessNamePrefix(pid) + "0", again) || again != pid))
    std::abort();
  return 0;
}
