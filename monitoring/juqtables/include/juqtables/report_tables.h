// The thirteen JUQ report table classes and their register functions. The
// agent's loader calls the register functions once, in kStartupOrder.
#pragma once

#include <cstdint>

#include "juqtables/columns/alert_columns.h"
#include "juqtables/columns/ete_columns.h"
#include "juqtables/columns/performance_columns.h"
#include "juqtables/columns/status_columns.h"
#include "juqtables/table_frame.h"

JUQ_TABLE_BASE(etestatus, ETESTATUS, 292, JUQ_ETESTATUS_COLUMNS)
JUQ_TABLE_BASE(etecomps, ETECOMPS, 900, JUQ_ETECOMPS_COLUMNS)
JUQ_TABLE_BASE(etecompd, ETECOMPD, 2404, JUQ_ETECOMPD_COLUMNS)
JUQ_TABLE_BASE(svrstatus, SVRSTATUS, 1400, JUQ_SVRSTATUS_COLUMNS)
JUQ_TABLE_BASE(alerts, ALERTS, 396, JUQ_ALERTS_COLUMNS)
JUQ_TABLE_BASE(inflight, INFLIGHT, 2936, JUQ_INFLIGHT_COLUMNS)
JUQ_TABLE_BASE(instances, INSTANCES, 920, JUQ_INSTANCES_COLUMNS)
JUQ_TABLE_BASE(apmsgsz, APMSGSZ, 1140, JUQ_APMSGSZ_COLUMNS)
JUQ_TABLE_BASE(msgsize, MSGSIZE, 1140, JUQ_MSGSIZE_COLUMNS)
JUQ_TABLE_BASE(msgrate, MSGRATE, 1048, JUQ_MSGRATE_COLUMNS)
JUQ_TABLE_BASE(svctime, SVCTIME, 1056, JUQ_SVCTIME_COLUMNS)
JUQ_TABLE_BASE(tfccnts, TFCCNTS, 1040, JUQ_TFCCNTS_COLUMNS)
JUQ_TABLE_BASE(info, INFO, 574, JUQ_INFO_COLUMNS)

// Each creates its table's manager and registers it: the framework's
// status, or kRegisterNoMemory (nothing registered) when the manager could
// not be allocated.
uint32_t juq_msgsize_register();
uint32_t juq_apmsgsz_register();
uint32_t juq_msgrate_register();
uint32_t juq_svctime_register();
uint32_t juq_tfccnts_register();
uint32_t juq_etestatus_register();
uint32_t juq_etecomps_register();
uint32_t juq_etecompd_register();
uint32_t juq_svrstatus_register();
uint32_t juq_alerts_register();
uint32_t juq_inflight_register();
uint32_t juq_instances_register();
uint32_t juq_info_register();

namespace juqtables {

using RegisterFunction = uint32_t (*)();
// The register functions in the order the loader calls them.
inline constexpr RegisterFunction kStartupOrder[] = {
    juq_msgsize_register,   juq_apmsgsz_register,   juq_msgrate_register,  juq_svctime_register,
    juq_tfccnts_register,   juq_etestatus_register, juq_etecomps_register, juq_etecompd_register,
    juq_svrstatus_register, juq_alerts_register,    juq_inflight_register, juq_instances_register,
    juq_info_register};

}  // namespace juqtables
