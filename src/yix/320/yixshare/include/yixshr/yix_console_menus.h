// The console dialogues of the connector tools run without names: pick a
// connector from the directory's list, pick an action. Both read numbers
// from standard input line by line; the end of input counts as 0.
#pragma once

#include "yixshr/kstring.h"
#include "yixshr_export.h"

class ExtConfigurationData;

// True when a connector was chosen; *out is then its configuration, set up
// and owned by the caller, or null when it could not be set up.
YIXSHR_EXPORT bool GetConnector(bool skipFixConnector, ExtConfigurationData** out);

// True when an action was chosen; *action is then its client action code.
YIXSHR_EXPORT bool GetAction(KString connector, KString dispatcher, KString component, int* action);
