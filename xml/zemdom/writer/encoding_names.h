// The byte-order spellings of UTF-16 as encodings: "UTF-16LE" is UTF-16
// little endian, "UTF-16BE" big endian; every other name stands as it is.
#pragma once

#include <string>

#include "zemutil/encoding.h"

ZemEncoding zemEncodingFromName(const std::string& name, bool ignoreCase);
