// How a data buffer grows when a block must fit behind its data.
#pragma once

#include <cstdint>

#include "zem_export.h"
#include "zemutil/data_buffer.h"

// Makes room for `count` more bytes behind `dataLen`: the largest of the
// needed size, twice the data and 4096 bytes. A size beyond 32 bits raises
// ZEMRC_BUFFER_TOO_SMALL.
ZEM_EXPORT void zemGrowForBlock(ZemDataBuffer& buffer, uint32_t dataLen, uint64_t count);
