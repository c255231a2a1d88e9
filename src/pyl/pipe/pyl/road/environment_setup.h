// The environment of a new connection: its checked application definition,
// the directory exits, the node's environment data and the configuration
// settings. All with a result return 1 or 0 with the error recorded.
#pragma once

#include <cstdint>

#include "checks_profiles/profiles.h"
#include "pyl/pyl_types.h"

namespace pyl {
struct PylConnection;
}

// Checks the definition, loads the directory exits, reads the environment
// data and applies the initialisation profile.
int32_t pylInitEnvironment(HPYL handle, PylInitRecord* record);

// Reads the node record once per thread (defaults when the node is not
// configured), demands an NLS directory and starts the failure trace.
int32_t pylInitEnvData(HPYL handle);

// Node key, CICS flag, cache sizes and retention, log mask.
void pylSetConfig(pyl::PylConnection* connection);

// Puts name=value into the process environment; 1 when the variable can be
// read afterwards. length is not used.
int32_t pylSetEnvData(const char* name, const char* value, uint32_t length);
