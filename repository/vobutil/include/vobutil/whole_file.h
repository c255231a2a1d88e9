// Output files of the tools are written whole: the new contents go to a
// temporary file beside the target, which replaces the target only once
// everything is on the disk, so a failed run never cuts or empties a file.
#pragma once

#include <string>
#include <string_view>

#include "vobutil_export.h"

// Makes contents the whole of path; false, with path as it was, when the
// file cannot be created, written or renamed over the old one.
VOBUTIL_EXPORT bool vobReplaceFile(const std::string& path, std::string_view contents);
