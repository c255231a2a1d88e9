#include "vobutil/insert.h"

#include "vobutil/text_conversion.h"

namespace {

// Reads decimal digits while the 32-bit value keeps growing.
const char* readNumber(const char* p, uint32_t& value) {
  value = 0;
  while (*p >= '0' && *p <= '9') {
    const uint32_t next = value * 10 + static_cast<uint32_t>(*p - '0');
    if (next < value) break;
    value = next;
    ++p;
  }
  return p;
}

void writeInsert(std::string& result, const VobInsert* insert, uint32_t precision) {
  if (!insert) return;
  std::string text;
  insert->print(text);
  if (text.size() > precision) {
    result.append(text, 0, precision >= 3 ? precision - 3 : 0);
    result += "...";
  } else {
    result += text;
  }
}

}  // namespace

void VobUniInsert::print(std::string& text) const {
  text += vobToMbcs(text_.c_str(), static_cast<uint32_t>(text_.size()), false);
}

std::string VobInsert::subst(const char* format, const VobInsert* const* inserts) {
  std::string result;
  if (!format) return result;
  uint32_t given = 0;
  while (inserts && inserts[given]) ++given;
  auto insertAt = [&](uint32_t index) -> const VobInsert* {
    return index < given ? inserts[index] : nullptr;
  };
  uint32_t running = 0;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      result += *p++;
      continue;
    }
    ++p;
    if (*p == '%') {
      result += '%';
      ++p;
      continue;
    }
    bool numbered = false;
    uint32_t index = 0;
    if (*p == '(') {
      uint32_t number;
      const char* after = readNumber(p + 1, number);
      numbered = true;
      if (*after == ')') {
        index = number - 1;  // number 0 selects nothing
        p = after + 1;
      } else {
        index = number;  // an unclosed number counts from 0
        p = after;
      }
    }
    uint32_t precision = 512;
    if (*p == '.') p = readNumber(p + 1, precision);
    if (!*p) break;  // the format ends inside the conversion
    const VobInsert* insert = numbered ? insertAt(index) : insertAt(running++);
    if (*p == 's') writeInsert(result, insert, precision);
    ++p;
  }
  return result;
}
