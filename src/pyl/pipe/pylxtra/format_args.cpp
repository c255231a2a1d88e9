// Argument texts of trace lines, allocated here and freed here.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "format_size.h"
#include "pylxtra/pyl_trace.h"

extern "C" char* pylFormatArgs(const char* format, ...) {
  if (!format) return nullptr;
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int needed = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  const size_t size = std::max(pyl::estimateFormatSize(format, args),
                               needed > 0 ? static_cast<size_t>(needed) + 1 : 1);
  char* text = static_cast<char*>(std::malloc(size));
  if (text) std::vsnprintf(text, size, format, args);
  va_end(args);
  return text;
}

extern "C" void pylFreeFormatMem(char* text) { std::free(text); }
