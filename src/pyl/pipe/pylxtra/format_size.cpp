#include "format_size.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

namespace pyl {
namespace {

constexpr size_t kBaseSize = 400;
constexpr size_t kCharOrStarPrecision = 4;

enum class Width { kDefault, kChar, kShort, kLong, kLongLong, kLongDouble, kSize, kPtrDiff, kMax };

Width readLengthModifier(const char*& p) {
  switch (*p) {
    case 'h':
      ++p;
      if (*p == 'h') return ++p, Width::kChar;
      return Width::kShort;
    case 'l':
      ++p;
      if (*p == 'l') return ++p, Width::kLongLong;
      return Width::kLong;
    case 'q':
      return ++p, Width::kLongLong;
    case 'L':
      return ++p, Width::kLongDouble;
    case 'z':
      return ++p, Width::kSize;
    case 't':
      return ++p, Width::kPtrDiff;
    case 'j':
      return ++p, Width::kMax;
    default:
      return Width::kDefault;
  }
}

bool isWideInteger(Width width) {
  return width == Width::kLong || width == Width::kLongLong || width == Width::kSize ||
         width == Width::kPtrDiff || width == Width::kMax;
}

// Length of a "%s" argument, never reading past a given precision.
size_t textLength(va_list& args, Width width, long precision) {
  if (width == Width::kLong) {
    const wchar_t* text = va_arg(args, const wchar_t*);
    if (!text) return 0;
    return precision >= 0 ? wcsnlen(text, static_cast<size_t>(precision)) : wcslen(text);
  }
  const char* text = va_arg(args, const char*);
  if (!text) return 0;
  return precision >= 0 ? strnlen(text, static_cast<size_t>(precision)) : strlen(text);
}

}  // namespace

size_t estimateFormatSize(const char* format, va_list callerArgs) {
  size_t size = kBaseSize;
  if (!format) return size;
  va_list args;
  va_copy(args, callerArgs);
  for (const char* p = std::strchr(format, '%'); p; p = std::strchr(p, '%')) {
    ++p;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    if (*p == '*') {
      (void)va_arg(args, int);
      ++p;
    } else {
      while (*p >= '0' && *p <= '9') ++p;
    }
    // Positional arguments cannot be walked in order: the estimate stops.
    if (*p == '$') break;
    long precision = -1;
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        precision = va_arg(args, int);
        size += kCharOrStarPrecision;
        ++p;
      } else {
        precision = 0;
        while (*p >= '0' && *p <= '9') precision = precision * 10 + (*p++ - '0');
      }
    }
    const Width width = readLengthModifier(p);
    // Only conversions the C library's printf knows take arguments, so the
    // walk and the formatting read the same ones.
    const char conversion = *p;
    if (!conversion) break;
    ++p;
    switch (conversion) {
      case 'c':
      case 'C':
        (void)va_arg(args, int);
        size += kCharOrStarPrecision;
        break;
      case 'd':
      case 'i':
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        if (isWideInteger(width))
          (void)va_arg(args, long long);
        else
          (void)va_arg(args, int);
        break;
      case 'p':
      case 'n':
        (void)va_arg(args, void*);
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        if (width == Width::kLongDouble)
          (void)va_arg(args, long double);
        else
          (void)va_arg(args, double);
        break;
      case 's':
      case 'S':
        size += textLength(args, conversion == 'S' ? Width::kLong : width, precision);
        break;
      default:
        break;
    }
  }
  va_end(args);
  return size;
}

}  // namespace pyl
