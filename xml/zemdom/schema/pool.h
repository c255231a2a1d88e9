// The list in which the schema model's process-wide objects are entered.
#pragma once

#include "vobutil/pool_ctrl.h"

VobPoolCtrlList& zemSchemaPoolList();
