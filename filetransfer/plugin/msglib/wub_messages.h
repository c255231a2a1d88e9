// The entry the connector manager looks up in the message library.
#pragma once

#include "wubmsg_export.h"
#include "yixerf/yixerf.h"

extern "C" WUBMSG_EXPORT const yixXcptTable* yixGetPMsgCfg();
