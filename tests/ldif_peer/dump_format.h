// What every reader of the LDIF peer check prints, one item a line, so that
// a script can compare the readers: "entry <dn>", "value <name> <bytes>",
// "change <operation>" and "record-refused <line>" as they come, and last
// "status accepted" or "status refused <why>". Bytes outside printable
// ASCII, and the backslash, are written as \xHH, so no field holds a blank.
#pragma once

#include <cstdio>
#include <string_view>

namespace ldif_peer {

inline void printBytes(std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7f && byte != '\\')
      std::putchar(byte);
    else
      std::printf("\\x%02x", byte);
  }
}

inline void printEntry(std::string_view dn) {
  std::fputs("entry ", stdout);
  printBytes(dn);
  std::putchar('\n');
}

inline void printValue(std::string_view name, std::string_view value) {
  std::fputs("value ", stdout);
  printBytes(name);
  std::putchar(' ');
  printBytes(value);
  std::putchar('\n');
}

inline void printStatus(bool accepted, std::string_view why = {}) {
  std::fputs(accepted ? "status accepted" : "status refused ", stdout);
  if (!accepted) printBytes(why);
  std::putchar('\n');
}

}  // namespace ldif_peer
