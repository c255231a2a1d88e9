// Initialising and terminating one chain node of an exit.
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/exit_guard.h"
#include "core/ils_data.h"
#include "directory/directory_access.h"
#include "exits/core_service_table.h"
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
  pylExitShortDetails(*static_cast<const PYLINITDTL*>(init.InitDetails), copy.details);
  copy.init = init;
  copy.init.Version = 3;
  copy.init.InitDetails = &copy.details;
  copy.init.OwnIlsData = nullptr;
}

// Files what the exit handed back for the application under the exit's
// type and method; nothing asked is no failure.
int32_t keepIlsAnswer(HPYL handle, const PYLXINIT& init, const PYLXIT& d) {
  if (d.InterfaceLevel < 4 || !init.IlsAnswer.pBuffer) return 1;
  PylConnection* connection = resolveConnection(handle);
  if (!connection) return 1;
  return pylILSDataStore(&connection->ilsFromExits, d.ExitType, static_cast<uint32_t>(d.Method),
                         &init.IlsAnswer, init.IlsAnswerWord);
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

void pylExitShortDetails(const PYLINITDTL& d, PYLINITDTL_3& shortForm) {
  shortForm = {};
  shortForm.Version = 3;
  std::memcpy(shortForm.InputQueue, d.InputQueue, sizeof d.InputQueue);
  std::memcpy(shortForm.DefaultService, d.DefaultService, sizeof d.DefaultService);
  PYLSMCTRL_3 sm = d.SmCtrl;
  sm.Version = 2;
  std::memcpy(shortForm.SmCtrl2, &sm, PYLSMCTRL_2_SIZE);
  shortForm.ConnectType = d.ConnectType;
  std::memcpy(shortForm.Text1, d.Text1, sizeof d.Text1);
  std::memcpy(shortForm.Text2, d.Text2, sizeof d.Text2);
  shortForm.ReplyRouteFlags = d.ReplyRouteFlags;
}

void pylExitFromShortDetails(const PYLINITDTL_3& shortForm, PYLINITDTL& d) {
  std::memcpy(d.InputQueue, shortForm.InputQueue, sizeof d.InputQueue);
  std::memcpy(d.DefaultService, shortForm.DefaultService, sizeof d.DefaultService);
  const uint32_t version = d.SmCtrl.Version;
  std::memcpy(&d.SmCtrl, shortForm.SmCtrl2, PYLSMCTRL_2_SIZE);
  d.SmCtrl.Version = version;
  d.ConnectType = shortForm.ConnectType;
  std::memcpy(d.Text1, shortForm.Text1, sizeof d.Text1);
  std::memcpy(d.Text2, shortForm.Text2, sizeof d.Text2);
  d.ReplyRouteFlags = shortForm.ReplyRouteFlags;
}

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
  init->IlsAnswer = {};
  init->IlsAnswerWord = 0;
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
  // The node is initialised: a failed answer is terminated with the rest.
  if (!keepIlsAnswer(handle, *init, d)) return pylTrace.exit(0);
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
