// Checking an exit's descriptor against the rules of its type and chaining
// it into the connection.
#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/record_error.h"
#include "exits/exits.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

struct TypeRule {
  uint32_t minLevel;
  uint32_t maxLevel;
  uint32_t functions;  // 0: by level (system management)
  int32_t position;
};

// Rules by exit type (index = type).
constexpr TypeRule kRules[] = {{0, 0, 0, 0},  // unused
                               {5, 6, 9, 1}, {3, 6, 4, 2}, {6, 6, 20, 6}, {3, 6, 0, 3},
                               {3, 6, 3, 7}, {4, 6, 4, 8}, {4, 6, 3, 9}};

void recordConfigError(int32_t position, const std::string& text) {
  PYL_RECORD_ERROR(PYLRC_CONFIG_ERROR, PYLOPTYPE_PYL, 0, position, PYLETYPE_ERROR, text.c_str());
}

bool levelsOk(const PYLXIT& d, const TypeRule& rule) {
  return d.FunctionLevel == 1 && d.InterfaceLevel >= rule.minLevel &&
         d.InterfaceLevel <= rule.maxLevel;
}

// The descriptor check of the exit's type; false with the error recorded.
bool descriptorAccepted(const PYLXIT& d, const std::string& name) {
  const std::string bracketed = "[" + name + "]";
  if (d.ExitType < PYLXTYPE_TRANSPORT || d.ExitType > PYLXTYPE_WEB) {
    recordConfigError(9, "Unknown Exit type for ILS " + bracketed);
    return false;
  }
  const TypeRule& rule = kRules[d.ExitType];
  if (d.ExitType == PYLXTYPE_SYSMGMT) {
    if (!levelsOk(d, rule)) {
      recordConfigError(3, "Invalid Interface/Function level for ILS " + bracketed);
      return false;
    }
    const bool level3 = d.InterfaceLevel == 3;
    if (d.FunctionCount != (level3 ? 7u : 9u)) {
      recordConfigError(level3 ? 4 : 5,
                        "Invalid number of exported functions for ILS " + bracketed);
      return false;
    }
    return true;
  }
  if (!levelsOk(d, rule) || d.FunctionCount != rule.functions) {
    recordConfigError(rule.position, "Check PYLXIT structure for ILS " + bracketed);
    return false;
  }
  return true;
}

// A transport exit and the transport-data exit of the same method must
// share their interface level.
bool transportPairAccepted(const PylConnectionExits& exits, const PYLXIT& d) {
  uint32_t opposite;
  int32_t position;
  if (d.ExitType == PYLXTYPE_TRANSPORT) {
    opposite = PYLXTYPE_XPORT_DATA;
    position = 11;
  } else if (d.ExitType == PYLXTYPE_XPORT_DATA) {
    opposite = PYLXTYPE_TRANSPORT;
    position = 12;
  } else {
    return true;
  }
  for (const PylExitNode* n = exits.chains[opposite].head; n; n = n->next) {
    if (n->descriptor.Method != d.Method) continue;
    if (n->descriptor.InterfaceLevel != d.InterfaceLevel) {
      recordConfigError(position, "Incompatible transport and transport d/s ILSs");
      return false;
    }
    break;
  }
  return true;
}

void append(PylExitChain& chain, PylExitNode* node) {
  node->previous = chain.tail;
  if (chain.tail)
    chain.tail->next = node;
  else
    chain.head = node;
  chain.tail = node;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylExitAddToChain(HPYL handle, PylExitInstance* instance, uint32_t flags) {
  PYL_TRACE_FUNCTION("handle=%X instance=%p flags=%X", handle, static_cast<void*>(instance), flags);
  PylConnectionExits* exits = connectionExits(handle);
  if (!exits) return pylTrace.exit(0);
  const PYLXIT& d = instance->descriptor;
  const std::string name = instance->name;
  if (!descriptorAccepted(d, name) || !transportPairAccepted(*exits, d)) return pylTrace.exit(0);
  const bool directoryList = flags & PYLXCHAIN_DIRECTORY;
  if ((d.ExitType == PYLXTYPE_ROUTER) != directoryList) {
    recordConfigError(10, "Unable to add ILS [" + name + "] to exit list");
    return pylTrace.exit(0);
  }
  void* block = nullptr;
  if (!pylBufferAlloc(handle, 0, sizeof(PylExitNode), &block)) return pylTrace.exit(0);
  auto* node = static_cast<PylExitNode*>(block);
  node->descriptor = d;
  node->instance = instance;
  node->state = PYLXNODE_CHAINED;
  append(exits->chains[d.ExitType], node);
  if (d.ExitType == PYLXTYPE_SYSMGMT && d.Method == 1) exits->flags |= PYLXFLAG_SYSMGMT_METHOD1;
  if (d.ExitType == PYLXTYPE_ERROR_ANALYSIS || d.ExitType == PYLXTYPE_XPORT_DATA)
    exits->flags |= PYLXFLAG_ANALYSIS;
  return pylTrace.exit(1);
}
