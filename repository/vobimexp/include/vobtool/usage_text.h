// The blocks of usage text that several repository tools print alike.
#pragma once

#include "vobtool_export.h"

// "connection: ..." and its switch lines, ending with a blank line.
VOBTOOL_EXPORT extern const char* const kVobUsageConnection;
// "filter: ..." and its switch lines, ending with a blank line.
VOBTOOL_EXPORT extern const char* const kVobUsageFilter;
