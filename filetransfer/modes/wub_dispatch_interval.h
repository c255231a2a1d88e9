// The wait of one dispatch round of the transfer and message-to-file
// modes.
#pragma once

#include "wub_global_parameters.h"

// WUB_DISPATCHINTERVAL seconds (default 60) in milliseconds.
inline int WUB_DispatchIntervalMillis() {
  const WUB_GlobalParameters* global = WUB_Base::globalParameters();
  const int seconds = global != nullptr ? global->dispatchInterval() : 60;
  return seconds > 0 && seconds < 2000000 ? seconds * 1000 : 60000;
}
