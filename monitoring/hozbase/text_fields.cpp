#include "hozbase/text_fields.h"

#include <cstring>

#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {

void UnderscoresToBlanks(char* text, size_t width) {
  for (size_t i = 0; i < width && text[i]; ++i)
    if (text[i] == '_') text[i] = ' ';
}

void CopyBlankPadded(char* field, const char* text, size_t width, size_t limit) {
  const size_t length = text ? strnlen(text, limit) : 0;
  if (length < width) {
    if (length) std::memcpy(field, text, length);
    std::memset(field + length, ' ', width - length);
  } else {
    std::memcpy(field, text, width);
  }
}

void AppendBlankPadded(char* field, const char* text, size_t width, size_t limit) {
  size_t used = 0;
  while (used < width && field[used] != 0 && field[used] != ' ') ++used;
  CopyBlankPadded(field + used, text, width - used, limit);
}

int StringToArgs(char* text, const char* program, char** vector) {
  int count = 0;
  vector[count++] = const_cast<char*>(program);
  const size_t length = text ? std::strlen(text) : 0;
  for (size_t i = 0; i < length && count < kMaxArgs - 1;) {
    if (text[i] == ' ') {
      text[i++] = 0;
      continue;
    }
    vector[count++] = text + i;
    while (i < length && text[i] != ' ') ++i;
    if (i < length) text[i++] = 0;
  }
  vector[count] = nullptr;
  return count;
}

void EnvToString(uint32_t code, char* field, size_t width) {
  const char* name = "Unknown";
  switch (code) {
    case 0x01000000:
      name = "Intel Unknown";
      break;
    case 0x01010000:
      name = "Windows NT";
      break;
    case 0x01020000:
      name = "Windows 95/98";
      break;
    case 0x02000000:
      name = "Unix Unknown";
      break;
    case 0x02010000:
      name = "Unix AIX";
      break;
    case 0x02020000:
    case 0x02080000:
      name = "Unix HP";
      break;
    case 0x02040000:
      name = "Unix Sun";
      break;
    case 0x02100000:
      name = "Unix Tru64";
      break;
    case 0x04000000:
      name = "MVS Unknown";
      break;
    case 0x04010000:
      name = "MVS CICS";
      break;
    case 0x04020000:
      name = "MVS Batch";
      break;
    default:
      break;
  }
  CopyBlankPadded(field, name, width, std::strlen(name));
}

void HexTheme(char* out, const unsigned char* theme) {
  static const char digits[] = "0123456789ABCDEF";
  for (size_t i = 0; i < kThemeIdBytes; ++i) {
    out[2 * i] = digits[theme[i] >> 4];
    out[2 * i + 1] = digits[theme[i] & 0x0F];
  }
}

namespace {

std::string hexText(const unsigned char* theme) {
  char text[2 * kThemeIdBytes];
  HexTheme(text, theme);
  return std::string(text, sizeof text);
}

}  // namespace

void PrintThemeId(const unsigned char* theme) { HOZ_NOTE("Theme Id: %s", hexText(theme).c_str()); }

int CompareThemeId(const unsigned char* a, const unsigned char* b) {
  HOZ_NOTE("Theme Id 1: %s", hexText(a).c_str());
  HOZ_NOTE("Theme Id 2: %s", hexText(b).c_str());
  return std::memcmp(a, b, kThemeIdBytes);
}

}  // namespace hoz
