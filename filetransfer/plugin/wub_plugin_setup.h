// The start of the plug-in library's process-wide objects, run once by its
// entry point before any plug-in exists.
#pragma once

#include "wub_status.h"

// In order, stopping at the first failure: the global parameters, the
// sender's registry, the server transactions' and the receivers' starts,
// the compressor and the code-page object; then the owners the recovery
// rebuilds from their records. A second call keeps what the first made.
WUB_Status initializePlugin();
