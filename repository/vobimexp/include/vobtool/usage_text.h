// The blocks of usage text that several repository tools print alike.
#pragma once

#include "vobtool_export.h"

// "connection: ..." and its switch lines, ending with a blank line.
VOBTOOL_EXPORT extern const char* const kVobUsageConnection;
// "filter: ..." and its switch lines, ending with a blank line.
VOBTOOL_EXPORT extern const char* const kVobUsageFilter;
// The same block without the "-ctx" line, as the schema and DTD importers
// print it ("-ctx" is read all the same).
VOBTOOL_EXPORT extern const char* const kVobUsageConnectionNoContext;
