// A hexadecimal and character dump of a memory block: a two-line header,
// then one 68-character row per 16 bytes.
#pragma once

#include <ostream>
#include <string>

#include "vobutil_export.h"

VOBUTIL_EXPORT void vobDumpHex(std::string& out, const void* data, unsigned long size);
VOBUTIL_EXPORT void vobDumpHex(std::ostream& os, const void* data, unsigned long size);
