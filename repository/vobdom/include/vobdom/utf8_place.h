// Where the first byte that is not UTF-8 stands in a document's bytes, as
// the XML parser counts places: lines ended by LF, CR or CR LF, columns
// in UTF-16 units from 1. The decoder works ahead of the scanner, so the
// parser itself can only name where the scanner stood.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

#include "vobdom_export.h"

struct VobTextPlace {
  uint64_t line = 1;
  uint64_t column = 1;
};

// Empty when every sequence is well formed (RFC 3629: no overlong forms,
// no surrogates, nothing above U+10FFFF, none cut short by the end).
VOBDOM_EXPORT std::optional<VobTextPlace> vobFirstBadUtf8(std::string_view bytes);

// For a parser's report of the UTF-8 decoder refusing `bytes` (the text
// being read), the refused byte's place; any other report keeps its own.
VOBDOM_EXPORT void vobPlaceDecodeError(unsigned code, const XMLCh* domain, std::string_view bytes,
                                       XMLFileLoc& line, XMLFileLoc& column);
