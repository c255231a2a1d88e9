// A library that the loader tests load by name.
#include "oslayer_probe_export.h"

extern "C" OSLAYER_PROBE_EXPORT int oslayerProbeAnswer() { return 42; }
extern "C" int oslayerProbeHidden() { return 7; }
