#include "control_tool.h"
#include "yixstopd/yix_stop_command.h"

const ControlToolCommands kControlToolCommands{"olpstop.sh", yixGetStopParms, yixDoStop};
