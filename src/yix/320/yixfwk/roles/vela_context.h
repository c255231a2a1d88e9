// What a framework connection asks of its own context.
#pragma once

#include "pyl/pyl.h"
#include "yixfw320_export.h"

namespace yixfwk {

// True when the connection's exits include an active error-analysis exit
// (kind 5 whose third word is 1): without it the messaging errors of the
// connection never become connector events.
YIXFW320_EXPORT bool hasErrorAnalysisExit(HPYL hpyl);

}  // namespace yixfwk
