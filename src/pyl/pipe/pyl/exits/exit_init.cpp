// Initialising and terminating one chain node of an exit.
#include <cstring>

#include "core/buffer_blocks.h"
#include "exits/core_service_table.h"
#include "core/core_trace.h"
#include "directory/directory_access.h"
#include "core/exit_guard.h"
#include "exits/exits.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// The records an exit at interface level 3 sees instead.
struct Level3Records {
  PYLINITDTL_3 details;
  PYLXINIT init;
};

void makeLevel3Copy(const PYLXINIT& init, Level3Records& copy) {
  const auto& d = *static_cast<const PYLINITDTL*>(init.InitDetails);
  copy.details = {};
  copy.details.Version = 3;
  std::memcpy(copy.details.InputQueue, d.InputQueue, sizeof d.InputQueue);
  std::memcpy(copy.details.DefaultService, d.DefaultService, sizeof d.DefaultService);
  PYLSMCTRL_3 sm = d.SmCtrl;
  sm.Version = 2;
  std::memcpy(copy.details.SmCtrl2, &sm, PYLSMCTRL_2_SIZE);
  copy.details.ConnectType = d.ConnectType;
  std::memcpy(copy.details.Text1, d.Text1, sizeof d.Text1);
  std::memcpy(copy.details.Text2, d.Text2, sizeof d.Text2);
  copy.details.ReplyRouteFlags = d.ReplyRouteFlags;
  copy.init = init;
  copy.init.Version = 3;
  copy.init.InitDetails = &copy.details;
  copy.init.OwnIlsData = nullptr;
}

uint32_t terminateMode(const PylExitNode& node) {
  uint32_t mode = 0;
  if (node.instance && node.instance->initialisedNodes == 1) mode |= PYLXMODE_INSTANCE;
  if (node.instance && node.instance->library && node.instance->library->initialisedNodes == 1)
    mode |= PYLXMODE_LIBRARY;
  return mode;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylExitDoInit(HPYL handle, PylExitNode* node, PYLXINIT* init, uintptr_t directoryHandle) {
  PYL_TRACE_FUNCTION("handle=%X node=%p", handle, static_cast<void*>(node));
  PylExitInstance& instance = *node->instance;
  const PYLXIT& d = node->descriptor;
  node->ctl = {};
  node->ctl.Version = PYLXCTL_VERSION;
  node->ctl.hPyl = handle;
  node->ctl.InterfaceLevel = d.InterfaceLevel;
  node->ctl.ThreadContext = instance.ctl.ThreadContext;
  node->ctl.FunctionTable = d.FunctionTable;
  node->ctl.CoreServices = pylCoreServiceTable(d.ExitType, d.InterfaceLevel);
  node->ctl.DirectoryHandle = directoryHandle;

  uint32_t mode = 0;
  if (instance.initialisedNodes == 0) mode |= PYLXMODE_INSTANCE;
  if (instance.library->initialisedNodes == 0) mode |= PYLXMODE_LIBRARY;

  auto* details = static_cast<PYLINITDTL*>(init->InitDetails);
  Level3Records level3;
  PYLXINIT* given = init;
  if (d.InterfaceLevel == 3) {
    makeLevel3Copy(*init, level3);
    given = &level3.init;
  } else {
    const uint32_t version = d.InterfaceLevel == 6 ? 5 : 4;
    init->Version = version;
    details->Version = version;
    if (d.InterfaceLevel == 6 && (d.ExitType == PYLXTYPE_ROUTER || d.ExitType == PYLXTYPE_SYSMGMT))
      pylDirGetAccessCreds(&details->DirectoryUser, &details->DirectoryPassword);
  }
  PYL_TRACE_NOTE("Invoking exit %s method:[%d] at level:[%d]", instance.name, d.Method,
                 d.InterfaceLevel);
  const int32_t result = callExitSlot<PYLXINITFUNC>(d, PYLXSLOT_INIT, &node->ctl, given, mode);
  details->DirectoryUser = nullptr;
  details->DirectoryPassword = nullptr;
  PYL_TRACE_NOTE("ILS Init returns %d", result);
  if (!result) return pylTrace.exit(0);

  ++instance.initialisedNodes;
  ++instance.library->initialisedNodes;
  node->state |= PYLXNODE_INITIALISED;
  if (mode & PYLXMODE_INSTANCE) {
    instance.ctl.ThreadContext = node->ctl.ThreadContext;
    instance.state |= PYLXINST_INITIALISED;
  }
  if (d.InterfaceLevel >= 4) {
    if (PylConnectionExits* exits = connectionExits(handle))
      std::memcpy(exits->smExitWords, details->SmCtrl.ExitWords, sizeof exits->smExitWords);
  }
  return pylTrace.exit(result);
}

int32_t pylExitDoTerm(HPYL handle, PylExitNode* node) {
  PYL_TRACE_FUNCTION("handle=%X node=%p", handle, static_cast<void*>(node));
  int32_t result = 1;
  if (node->state & PYLXNODE_INITIALISED) {
    const uint32_t mode = terminateMode(*node);
    result = callExitSlot<PYLXTERMFUNC>(node->descriptor, PYLXSLOT_TERM, &node->ctl, mode);
    // Counted down whatever the exit answered, exception included.
    --node->instance->initialisedNodes;
    --node->instance->library->initialisedNodes;
  }
  pylBufferRelease(handle, node);
  return pylTrace.exit(result);
}
