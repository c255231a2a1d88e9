// The exits of a connection from set-up to end: directory exits first, then
// the element's exits, chain by chain in a fixed order.
#include <cstring>
#include <vector>

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/ils_data.h"
#include "core/pyl_mutex.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "core/thread_context.h"
#include "exits/exits.h"
#include "exits/service_exit_common.h"
#include "oslayer/ascii_text.h"
#include "pylxtra/pyl_error.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// Chains in the order they are initialised, and in the order they are
// terminated after the service chain.
constexpr uint32_t kInitOrder[] = {PYLXTYPE_TRANSPORT,  PYLXTYPE_SYSMGMT, PYLXTYPE_ERROR_ANALYSIS,
                                   PYLXTYPE_XPORT_DATA, PYLXTYPE_WEB,     PYLXTYPE_SERVICE};
constexpr uint32_t kTermOrder[] = {PYLXTYPE_ERROR_ANALYSIS, PYLXTYPE_XPORT_DATA, PYLXTYPE_SYSMGMT,
                                   PYLXTYPE_TRANSPORT,      PYLXTYPE_ROUTER,     PYLXTYPE_WEB};

PYLXINIT initRecord(const PylThreadContext& context, const PylConnection& connection,
                    const PYLAPPDEF* appDef, PYLINITDTL* details) {
  PYLXINIT init{};
  init.Version = 5;
  copyField(init.NodeName, context.sysConfig.nodeName);
  init.BuildStamp = pylGetBuildStamp();
  init.ElementType = static_cast<uint32_t>(connection.elementType);
  init.AppDef = appDef;
  init.InitDetails = details;
  return init;
}

// A service exit's own entry of the application's inline-service data, in
// the form the initialise function reads; empty when there is none.
std::vector<unsigned char> ownIlsEntry(HPYLILS toExits, const PYLXIT& d,
                                       PylThreadContext& context) {
  std::vector<unsigned char> entry;
  if (!toExits || d.ExitType != PYLXTYPE_SERVICE || d.InterfaceLevel < 4) return entry;
  ScopedLibraryBuffer buffer;
  uint32_t word = 0;
  if (pylILSDataRetrieve(toExits, d.ExitType, static_cast<uint32_t>(d.Method), &buffer.get(),
                         &word)) {
    const PYLXILSENTRY header{d.ExitType, word, static_cast<uint32_t>(d.Method),
                              buffer.get().BufLen};
    const auto* data = static_cast<const unsigned char*>(buffer.get().pBuffer);
    entry.resize(sizeof header + header.Length);
    std::memcpy(entry.data(), &header, sizeof header);
    if (header.Length) std::memcpy(entry.data() + sizeof header, data, header.Length);
  }
  // No data for this exit is no failure.
  clearRecordedErrors(context);
  return entry;
}

int32_t initialiseChain(HPYL handle, PylExitChain& chain, PYLXINIT& init, uintptr_t directory,
                        HPYLILS toExits, PylThreadContext& context) {
  for (PylExitNode* node = chain.head; node; node = node->next) {
    const std::vector<unsigned char> own = ownIlsEntry(toExits, node->descriptor, context);
    init.OwnIlsData = own.empty() ? nullptr : own.data();
    const int32_t ok = pylExitDoInit(handle, node, &init, directory);
    init.OwnIlsData = nullptr;
    if (!ok) return 0;
  }
  return 1;
}

int32_t terminateChain(HPYL handle, PylExitChain& chain, bool& any) {
  int32_t result = 1;
  PylExitNode* node = chain.head;
  chain = {};
  while (node) {
    PylExitNode* next = node->next;
    result = pylExitDoTerm(handle, node);
    any = true;
    node = next;
  }
  return result;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylExitDirInitialize(HPYL handle, const PYLAPPDEF* appDef, uint32_t initType) {
  PYL_TRACE_FUNCTION("handle=%X initType=%X", handle, initType);
  PylConnection* connection = resolveConnection(handle);
  PylThreadContext* context = pylContextAccess();
  if (!connection || !context) return pylTrace.exit(0);
  PylExitNames names;
  int32_t ok = pylExitSelectExits(handle, initType, names);
  if (ok) {
    ScopedMutexWait lock(processMutexes().exit);
    ok = lock.held();
    std::vector<PylExitInstance*> instances;
    if (ok) ok = pylExitBuildList(handle, names, PYLXBUILD_SKIP_FAILED, instances);
    for (size_t i = 0; ok && i < instances.size(); ++i)
      ok = pylExitAddToChain(handle, instances[i], PYLXCHAIN_DIRECTORY);
    PYLXINIT init = initRecord(*context, *connection, appDef, &connection->exits.details);
    for (PylExitNode* node = connection->exits.chains[PYLXTYPE_ROUTER].head; ok && node;
         node = node->next) {
      clearRecordedErrors(*context);
      ok = pylExitDoInit(handle, node, &init, 0);
    }
  }
  if (ok)
    clearRecordedErrors(*context);
  else
    pylExitTerminate(handle, 0);
  return pylTrace.exit(ok);
}

int32_t pylExitInitialize(HPYL handle, const PYLAPPDEF* appDef, PylExitNames& names,
                          uint32_t initType) {
  PYL_TRACE_FUNCTION("handle=%X count=%zu initType=%X", handle, names.size(), initType);
  PylConnection* connection = resolveConnection(handle);
  PylThreadContext* context = pylContextAccess();
  if (!connection || !context) return pylTrace.exit(0);
  int32_t ok;
  {
    ScopedMutexWait lock(processMutexes().exit);
    ok = lock.held();
    bool clientRouting = false;
    for (const std::string& name : names)
      if (osl::asciiCaseCompare(name.c_str(), PYL_ROUTING_CLIENT_EXIT) == 0) clientRouting = true;
    if (ok && !clientRouting && (initType & 0xFFFF) != PYL_ELEMENT_BRIDGE &&
        !(initType & PYLINIT_SPI))
      names.emplace_back(PYL_ROUTING_EXIT);

    std::vector<PylExitInstance*> instances;
    if (ok) ok = pylExitBuildList(handle, names, 0, instances);
    for (size_t i = 0; ok && i < instances.size(); ++i)
      ok = pylExitAddToChain(handle, instances[i], 0);

    PylConnectionExits& exits = connection->exits;
    if (ok) {
      exits.directoryNode =
          findInitialisedNode(exits.chains[PYLXTYPE_ROUTER], exits.directoryMethod);
      exits.directoryHandle = exits.directoryNode ? exits.directoryNode->ctl.DirectoryHandle : 0;
      exits.details.Marker = PYLINITDTL_MARKER;
      copyField(exits.details.UserId, context->sysConfig.userId);
    }
    PYLXINIT init = initRecord(*context, *connection, appDef, &exits.details);
    for (uint32_t type : kInitOrder) {
      if (!ok) break;
      ok = initialiseChain(handle, exits.chains[type], init, exits.directoryHandle,
                           connection->ilsToExits, *context);
    }
  }
  if (!ok) pylExitTerminate(handle, 0);
  return pylTrace.exit(ok);
}

int32_t pylExitTerminate(HPYL handle, uint32_t flags) {
  PYL_TRACE_FUNCTION("handle=%X flags=%X", handle, flags);
  PylConnectionExits* exits = connectionExits(handle);
  if (!exits) return pylTrace.exit(0);
  ScopedMutexWait lock(processMutexes().exit);
  bool any = false;
  int32_t result = terminateChain(handle, exits->chains[PYLXTYPE_SERVICE], any);
  if (!(flags & PYLXTERM_SERVICE_ONLY)) {
    for (uint32_t type : kTermOrder) {
      const bool before = any;
      const int32_t r = terminateChain(handle, exits->chains[type], any);
      if (any != before) result = r;
    }
    exits->directoryNode = nullptr;
  }
  releaseIdleInstances(handle);
  if (!any) result = lock.held() ? 1 : 0;
  return pylTrace.exit(result);
}
