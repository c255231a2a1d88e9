#include "control_tool.h"
#include "yixstatd/yix_stat_command.h"

const ControlToolCommands kControlToolCommands{"olpstats.sh", yixGetStatParms, yixDoStat};
