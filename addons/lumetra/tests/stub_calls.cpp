#include "stub_calls.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace lumstub {

int32_t Answer(const char* name, int32_t fallback) {
  const char* value = std::getenv((std::string("LUMSTUB_") + name).c_str());
  return value && *value ? static_cast<int32_t>(std::strtol(value, nullptr, 10)) : fallback;
}

std::string Text(const char* name, const char* fallback) {
  const char* value = std::getenv((std::string("LUMSTUB_") + name).c_str());
  return value ? value : fallback;
}

void Note(const std::string& line) {
  static std::mutex lock;
  const char* path = std::getenv("LUMSTUB_CALLS");
  if (!path) return;
  std::lock_guard<std::mutex> hold(lock);
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

}  // namespace lumstub
