// The registry of this library's process-wide objects.
#pragma once

#include "vobutil/pool_ctrl.h"

VobPoolCtrlList& vobDomPoolList();
