// The route-building flags of pylDirInterface::bldRoute: the caller's route
// options that the route cache reads. Other bits are ignored.
#pragma once

#include <cstdint>

// No route slot beyond the service's components; a native element need not
// be in the caller's subnet.
inline constexpr uint32_t pylRouteNoClientSlot = 1;
// Every element in the caller's subnet.
inline constexpr uint32_t pylRouteLocalSubnet = 2;
// A transformation route.
inline constexpr uint32_t pylRouteTransformation = 8;
