// A received end-to-end trailer read into a theme at a server whose
// workflow goes back to the client, and its detail read back as a level 6
// system-management exit would get it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ete/ete_reporting.h"
#include "ete/ete_trailer.h"
#include "ete/ete_wire.h"
#include "pyl/pyl_message.h"
#include "pyl_support/fuzz_connection.h"
#include "workflow/workflow.h"

namespace {

PYLWFLOW_5* receivedWorkflow(HPYL handle) {
  static PYLWFLOW_5* workflow = [handle] {
    PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "ORDERS", 0};
    PYLWFLOW_5* made = nullptr;
    if (!pylReallocateWorkflow(handle, &service, 1, &made)) std::abort();
    made->RouteCount = 1;
    pylWorkflowRoute(made, 0)->Type = PYL_APPTYPE_CLIENT;
    return made;
  }();
  return workflow;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const HPYL handle = pyl::fuzz::serverConnection();
  pyl::fuzz::InputTheme theme(handle);
  theme.block().ete.flags = pyl::PYLETE_METHOD2 | pyl::PYLTHEME_ETE_REPORT;
  std::vector<char> trailer(data, data + size);
  PYLMSG message{};
  message.Version = PYLMSG_VERSION_3;
  const PylEteRequest request{theme.handle(),
                              PYLETE_RECEIVED_TRAILER,
                              receivedWorkflow(handle),
                              trailer.data(),
                              static_cast<uint32_t>(trailer.size()),
                              8,
                              5};
  if (!pylEteProcessTrailer(handle, &request, &message)) return 0;
  // Room for every event record the detail can hold.
  const size_t entries = theme.block().ete.dataLength / pyl::ete::kEventHeaderOldest + 1;
  std::vector<char> room(sizeof(PYLETEACCUM) + sizeof(PYLETEACCUMENTRY) * entries);
  pylEteBuildDetail(handle, &theme.block(), reinterpret_cast<PYLETEACCUM*>(room.data()), 6);
  return 0;
}
