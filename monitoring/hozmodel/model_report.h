// The model's failures go to the error record: the full HOZRC_ code, the
// status as reason, the function the Part names and the code's name.
#pragma once

#include "hozbase/channel_report.h"

#define HOZ_MODEL_REPORT(code, function) \
  ::hoz::ChannelReport(nullptr, ::hoz::code, ::hoz::code - 10000, 2, __LINE__, function, #code)
