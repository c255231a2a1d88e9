// Loading, checking, chaining, initialising and terminating the exits of a
// connection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/exit_registry.h"
#include "pyl/pyl_types.h"

// Init type: low 16 bits the element type, and the service-provider flag.
inline constexpr uint32_t PYLINIT_SPI = 0x10000;

// Flags.
inline constexpr uint32_t PYLXBUILD_SKIP_FAILED = 0x2;  // pylExitBuildList
inline constexpr uint32_t PYLXCHAIN_DIRECTORY = 0x1;    // pylExitAddToChain
inline constexpr uint32_t PYLXTERM_SERVICE_ONLY = 0x4;  // pylExitTerminate

// Library names the core knows.
inline constexpr char PYL_ROUTING_EXIT[] = "zemilsrt";
inline constexpr char PYL_ROUTING_CLIENT_EXIT[] = "zemilsc";

// True for the routing exit's name while no file of it is installed: the core
// adds that exit itself, so its absence is no failure; a routing exit that is
// there and does not load is one.
bool pylRoutingExitAbsent(const std::string& name);

// Loads, chains and initialises the directory exits of the connection
// (PYLDIREXITS, "pylldap" by default, "pylltev" for a service-provider
// initialisation). 1 or 0.
int32_t pylExitDirInitialize(HPYL handle, const PYLAPPDEF* appDef, uint32_t initType);

// Loads, chains and initialises the element's exits; the routing exit is
// appended to names unless the client routing exit is named or the element
// is a bridge. 1 or 0.
int32_t pylExitInitialize(HPYL handle, const PYLAPPDEF* appDef, PylExitNames& names,
                          uint32_t initType);

// Terminates the connection's chains (with PYLXTERM_SERVICE_ONLY the
// service chain only). 1 or the last terminate's result.
int32_t pylExitTerminate(HPYL handle, uint32_t flags);

// Steps.
int32_t pylExitSelectExits(HPYL handle, uint32_t initType, PylExitNames& names);
int32_t pylExitBuildList(HPYL handle, PylExitNames& names, uint32_t flags,
                         std::vector<pyl::PylExitInstance*>& instances);
int32_t pylExitAddToChain(HPYL handle, pyl::PylExitInstance* instance, uint32_t flags);
int32_t pylExitDoInit(HPYL handle, pyl::PylExitNode* node, PYLXINIT* init,
                      uintptr_t directoryHandle);
int32_t pylExitDoTerm(HPYL handle, pyl::PylExitNode* node);
// The details in their earlier, level-3 form, and back: the fields that
// form holds replace those of the full record.
void pylExitShortDetails(const PYLINITDTL& details, PYLINITDTL_3& shortForm);
void pylExitFromShortDetails(const PYLINITDTL_3& shortForm, PYLINITDTL& details);
int32_t pylExitLoad(HPYL handle, pyl::PylExitLibrary& library);
void pylExitUnload(HPYL handle, pyl::PylExitLibrary& library);

namespace pyl {
// Removes the thread's instances that have no initialised node, unloading
// libraries nobody refers to any more (exit mutex held).
void releaseIdleInstances(HPYL handle);
// The connection's exits, or null for a handle that leads to none.
PylConnectionExits* connectionExits(HPYL handle);
}  // namespace pyl
