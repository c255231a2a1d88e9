
#include <cstring>

#include "entry/agent_entry.h"
#include "oslayer/ascii_text.h"

namespace juq {

int IsProgram(char* path, const char* name) {
  if (!path || !name) return 0;
  for (char* c = path; *c; ++c)
    if (*c == '\\') *c = '/';
  const char* slash = std::strrchr(path, '/');
  const char* base = slash ? slash + 1 : path;
  const size_t length = std::strlen(name);
  return std::strlen(base) >= length && osl::asciiCaseCompareN(base, name, length) == 0 ? 1 : 0;
}

}  // namespace juq
