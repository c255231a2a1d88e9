// One schema or DTD file read for an importing tool: its bytes, the
// encoding they are in and their text as UTF-16.
#pragma once

#include <cstdint>
#include <string>

#include "vobtool_export.h"

// Files larger than this are refused: they are read whole into memory.
inline constexpr uint64_t kVobImportMaxFileSize = 64u * 1024u * 1024u;

struct VOBTOOL_EXPORT VobImportText {
  std::string bytes;        // as read, byte-order mark included
  std::u16string encoding;  // empty for an empty file
  std::u16string text;      // without a UTF-16 byte-order mark
};

// A file that cannot be opened raises VOBIMP_ERR_FILE_NOT_FOUND with its
// name; a larger one than the bound raises VOBRC_INVALID_VALUE; an encoding
// the code page service does not know raises its error, and one whose text
// holds a NUL character raises VOBRC_INVALID_VALUE naming the file and the
// character's offset. Needs Xerces-C initialised.
VOBTOOL_EXPORT VobImportText vobReadImportFile(const std::string& fileName);
