// Whether a context query's exit list (PYLQCOPT_EXITS) holds an
// error-analysis exit of method 1. Every count and length is checked
// against the bytes there.
#pragma once

#include "pyl/pyl.h"

namespace yixfwk {
bool hasErrorAnalysis(const PYLBUFFER& result);
// Whether the connection runs such an exit (asked with a context query).
bool runsErrorAnalysis(HPYL connection);
}  // namespace yixfwk
