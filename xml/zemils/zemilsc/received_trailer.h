// The routing trailer as the conversion exit reads it: the map identifier
// and the target format in the process code page.
#pragma once

#include <cstdint>
#include <string>

#include "vobcore/id.h"

// False (and the corrupted-trailer log line) for a trailer that cannot be
// read; conversion errors of the names are raised.
bool zemIlsReceivedTrailer(const void* data, uint32_t length, VobId& mapId,
                           std::string& targetFormat);
