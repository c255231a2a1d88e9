// The code pages the service knows: ids, names, iconv names and properties.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace cwo {

struct CodepageEntry {
  int32_t id;
  const char* name;       // canonical name, as NLS1_GetCodepageName gives it
  const char* iconvName;  // the C library's name of the same character set
  int32_t maxBytes;       // most bytes one character takes
  bool ebcdic;
  const char* aliases;  // further accepted names, '|'-separated
};

std::span<const CodepageEntry> catalog();
const CodepageEntry* findCodepage(int32_t id);
// Case is ignored; the canonical name and every alias match.
const CodepageEntry* findCodepage(std::string_view name);

}  // namespace cwo
