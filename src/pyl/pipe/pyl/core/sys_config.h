// The system configuration, logging set-up and log level of a thread.
#pragma once

#include <cstdint>

namespace pyl {
struct PylThreadContext;
}

// Fills program name, user id and domain name; 1, or 0 with the error recorded.
int32_t pylInitSysConfig(pyl::PylThreadContext* context);

// Fills user id and domain name ("Unknown" when the lookup fails); 1 or 0.
int32_t pylInitSysConfigUserId(pyl::PylThreadContext* context);

// The logging set-up step; always 1.
int32_t pylLogInitialize();

// The log mask: 1, plus 2, 4 and 8 for the words ERROR, TRANS and API of
// PYLLOG (default "ERROR").
uint32_t pylGetLogLevel();
