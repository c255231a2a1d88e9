// The managers and register functions of the twelve model tables.
#include "juqtables/info_agent.h"
#include "juqtables/model_agent.h"
#include "juqtables/table_manager_of.h"

// JUQ.INFO is not in this list: info_agent.cpp expands the same macro beside its class, so adding
// it here too would define its manager twice.
JUQ_TABLE_MANAGER(msgsize, MSGSIZE)
JUQ_TABLE_MANAGER(apmsgsz, APMSGSZ)
JUQ_TABLE_MANAGER(msgrate, MSGRATE)
JUQ_TABLE_MANAGER(svctime, SVCTIME)
JUQ_TABLE_MANAGER(tfccnts, TFCCNTS)
JUQ_TABLE_MANAGER(etestatus, ETESTATUS)
JUQ_TABLE_MANAGER(etecomps, ETECOMPS)
JUQ_TABLE_MANAGER(etecompd, ETECOMPD)
JUQ_TABLE_MANAGER(svrstatus, SVRSTATUS)
JUQ_TABLE_MANAGER(alerts, ALERTS)
JUQ_TABLE_MANAGER(inflight, INFLIGHT)
JUQ_TABLE_MANAGER(instances, INSTANCES)
