// The connection's last service workflow, taken again for a request of a
// new theme while the directory that gave it is unchanged (as the put
// profile is): a client puts every request under a theme of its own, and
// the service's route would otherwise be built in the directory each time.
#pragma once

#include <cstdint>
#include <optional>

#include "core/connection.h"
#include "directory/directory_stamp.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_workflow.h"

namespace pyl {

// The stamp of the exit a service look-up asks first.
std::optional<DirectoryStamp> serviceStamp(PylConnection& connection);

// A copy of the kept workflow (a block of the thread the caller owns, its
// reply route filled afresh) when it was kept for the same service record
// and reply flag under the stamp; the look-up's end-to-end and in-flight
// styles go to smCtrl. Null otherwise.
PYLWFLOW_5* takeKeptServiceWorkflow(HPYL handle, PylConnection& connection,
                                    const DirectoryStamp& stamp, const PYLSERVICE& service,
                                    uint32_t replyFlag, PYLSMCTRL_3& smCtrl);

// Keeps a copy of the looked-up workflow (a block of the connection) when the
// stamp's exit gave it.
void keepServiceWorkflow(HPYL handle, PylConnection& connection, const DirectoryStamp& stamp,
                         const PylExitNode* answeredBy, const PYLSERVICE& service,
                         uint32_t replyFlag, const PYLSMCTRL_3& smCtrl, const PYLWFLOW_5& workflow);

}  // namespace pyl
