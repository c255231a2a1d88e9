// Workflows: the service a message calls and the hops (routes) it takes.
// These records are binary interfaces (directory exits fill them, exits and
// applications read them): every size and padding byte is part of the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pyl/pyl_service.h"

// Application types (PYL_APPTYPE_..., declared in the public header) are also
// the types of workflow routes.

// Component names standing for the client and a bridge.
inline constexpr const char PYL_CLIENT_COMPONENT[] = "$$Client";
inline constexpr const char PYL_BRIDGE_COMPONENT[] = "$$Bridge";

// Route flags.
inline constexpr uint32_t PYLWROUTE_RESTRICTED_MSGS = 0x1;
inline constexpr uint32_t PYLWROUTE_XML_CONVERSION = 0x2;
inline constexpr uint32_t PYLWROUTE_NO_TRANSFORM = 0x4;
inline constexpr uint32_t PYLWROUTE_TRAILER_FLAG = 0x8;
inline constexpr uint32_t PYLWROUTE_OPEN_OPTION = 0x80;

// Service record of a version 5 workflow (804 bytes).
struct PYLWSERVICE_5 {
  uint32_t Options;  // options word of the put's PYLSERVICE
  char ServiceName[PYL_NAME_FIELD];
  char Component[PYL_NAME_FIELD];
  char Audit[PYL_NAME_FIELD];
  char SourceService[PYL_NAME_FIELD];
  char SourceFlow[PYL_NAME_FIELD];
  char SourceOperation[PYL_NAME_FIELD];
  char Padding[2];
};

// One hop of a version 5 workflow (944 bytes).
struct PYLWROUTE_4 {
  int32_t Type;                      // PYL_APPTYPE_...
  char TargetQueue[PYL_NAME_FIELD];  // route name: queue@qmgr@subnet@transport
  char TargetElement[PYL_NAME_FIELD];
  char TargetComponent[PYL_NAME_FIELD];
  char Padding;
  uint32_t Flags;                       // PYLWROUTE_...
  int32_t TargetRelease;                // product release of the target element
  char TargetCodePage[PYL_NAME_FIELD];  // decimal text; "0": no conversion
  char SourceService[PYL_NAME_FIELD];
  char SourceFlow[PYL_NAME_FIELD];
  char SourceOperation[PYL_NAME_FIELD];
};

// Workflow, version 5: 812 + 944 x n bytes for n routes.
struct PYLWFLOW_5 {
  uint32_t Version;  // 5
  uint32_t RouteCount;
  PYLWSERVICE_5 Service;
  PYLWROUTE_4 Routes[1];  // RouteCount entries
};

// Older layouts, built for callers and exits that ask for them.

// Service record of versions 3 and 4 (404 bytes).
struct PYLWSERVICE_4 {
  uint32_t Options;
  char ServiceName[PYL_NAME_FIELD];
  char Component[PYL_NAME_FIELD];
  char Audit[PYL_NAME_FIELD];
  char Padding;
};

// Route of a version 4 workflow (548 bytes).
struct PYLWROUTE_3 {
  int32_t Type;
  char TargetQueue[PYL_NAME_FIELD];
  char TargetElement[PYL_NAME_FIELD];
  char TargetComponent[PYL_NAME_FIELD];
  char Padding;
  uint32_t Flags;
  int32_t TargetRelease;
  char TargetCodePage[PYL_NAME_FIELD];
  char Padding2[3];
};

// Route of a version 3 workflow (408 bytes).
struct PYLWROUTE_2 {
  int32_t Type;
  char TargetQueue[PYL_NAME_FIELD];
  char TargetElement[PYL_NAME_FIELD];
  char TargetComponent[PYL_NAME_FIELD];
  char Padding;
  uint32_t Flags;
};

// Workflow, version 4: 412 + 548 x n bytes.
struct PYLWFLOW_4 {
  uint32_t Version;  // 4
  uint32_t RouteCount;
  PYLWSERVICE_4 Service;
  PYLWROUTE_3 Routes[1];
};

// Workflow, version 3: 412 + 408 x n bytes.
struct PYLWFLOW_3 {
  uint32_t Version;  // 3
  uint32_t RouteCount;
  PYLWSERVICE_4 Service;
  PYLWROUTE_2 Routes[1];
};

static_assert(sizeof(PYLWSERVICE_5) == 804);
static_assert(sizeof(PYLWROUTE_4) == 944);
static_assert(offsetof(PYLWROUTE_4, Flags) == 404);
static_assert(offsetof(PYLWROUTE_4, TargetCodePage) == 412);
static_assert(offsetof(PYLWFLOW_5, Routes) == 812);
static_assert(sizeof(PYLWSERVICE_4) == 404);
static_assert(sizeof(PYLWROUTE_3) == 548);
static_assert(offsetof(PYLWROUTE_3, TargetCodePage) == 412);
static_assert(sizeof(PYLWROUTE_2) == 408);
static_assert(offsetof(PYLWFLOW_4, Routes) == 412);
static_assert(offsetof(PYLWFLOW_3, Routes) == 412);

// Bytes of a workflow with the given number of routes.
constexpr size_t pylWorkflowSize5(uint32_t routes) { return 812 + size_t{944} * routes; }
constexpr size_t pylWorkflowSize4(uint32_t routes) { return 412 + size_t{548} * routes; }
constexpr size_t pylWorkflowSize3(uint32_t routes) { return 412 + size_t{408} * routes; }

// Route i of a workflow (the records are laid out back to back; the arrays
// above are declared with one entry only).
template <class Workflow>
auto* pylWorkflowRoute(Workflow* workflow, uint32_t index) {
  using Route = std::remove_reference_t<decltype(workflow->Routes[0])>;
  auto* base =
      reinterpret_cast<std::conditional_t<std::is_const_v<Workflow>, const char, char>*>(workflow);
  return reinterpret_cast<Route*>(base + offsetof(std::remove_const_t<Workflow>, Routes) +
                                  sizeof(Route) * index);
}
