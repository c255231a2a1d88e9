// The four registries of exits: loaded modules and exit libraries
// (process-wide), exit instances (per thread) and chain nodes (per
// connection).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "oslayer/shared_library.h"
#include "pyl/pyl_exit.h"

// Names of exit libraries, in chain order.
using PylExitNames = std::vector<std::string>;

namespace pyl {

inline constexpr int PYL_EXIT_NAME_MAX = 256;

// A loaded library file; stays loaded until the process ends.
struct PylExitModule {
  osl::SharedLibrary library;
  const PYLXIT* descriptor = nullptr;
  uint32_t useCount = 0;
  std::string name;
};

// An exit library as the core uses it (guarded by the exit mutex).
struct PylExitLibrary {
  PYLXIT descriptor{};
  PylExitModule* module = nullptr;
  bool loaded = false;
  uint32_t initialisedNodes = 0;
  uint32_t instances = 0;
  PylExitLibrary* next = nullptr;
  PylExitLibrary* previous = nullptr;
  std::string name;
};

// Instance state bits.
inline constexpr uint32_t PYLXINST_IN_USE = 0x1;
inline constexpr uint32_t PYLXINST_INITIALISED = 0x2;

// One exit of one thread (a zeroed context block).
struct PylExitInstance {
  PYLXIT descriptor;
  uint32_t state;
  uint32_t initialisedNodes;
  PYLXCTL ctl;
  PylExitLibrary* library;
  PylExitInstance* next;
  char name[PYL_EXIT_NAME_MAX + 1];
};

// Node state bits.
inline constexpr uint32_t PYLXNODE_CHAINED = 0x1;
inline constexpr uint32_t PYLXNODE_INITIALISED = 0x2;

// One exit of one connection (a zeroed connection block).
struct PylExitNode {
  PYLXIT descriptor;
  uint32_t state;
  PYLXCTL ctl;
  PylExitInstance* instance;
  PylExitNode* next;
  PylExitNode* previous;
};

struct PylExitChain {
  PylExitNode* head;
  PylExitNode* tail;
};

// Connection exit flags.
inline constexpr uint32_t PYLXFLAG_SYSMGMT_METHOD1 = 0x4;
inline constexpr uint32_t PYLXFLAG_ANALYSIS = 0x8;

// The exits of a connection: a chain per exit type (index = type).
struct PylConnectionExits {
  PylExitChain chains[PYLXTYPE_WEB + 1];
  uint32_t flags;  // PYLXFLAG_...
  uintptr_t directoryHandle;
  PylExitNode* directoryNode;
  int32_t directoryMethod;
  PYLINITDTL details;
  uint32_t smExitWords[2];
};

// The process-wide list of exit libraries, newest first.
PylExitLibrary*& exitLibraryHead();

// The initialised node of a chain with the method, or null.
PylExitNode* findInitialisedNode(const PylExitChain& chain, int32_t method);

}  // namespace pyl
