// The creation function of the synchronizers that run plug-ins through
// their shell: what the manager hands each dispatcher.
#pragma once

#include "yixfw320/yix_synchronizer.h"
#include "yixfw320_export.h"

YIXFW320_EXPORT yixSynchronizerFactory yixPlugInSynchronizers();
