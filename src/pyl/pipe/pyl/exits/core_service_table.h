// The tables of core services an exit reaches through its control block.
#pragma once

#include <cstdint>

#include "pyl/pyl_exit.h"

// The table for an exit of the type and interface level: eight slots at
// level 3, sixteen otherwise; transport-data exits get a table whose queue,
// conversion, checksum, trace and transport-data slots refuse.
const PYLCORESERVICE* pylCoreServiceTable(uint32_t exitType, uint32_t interfaceLevel);
