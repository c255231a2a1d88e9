// The control command library: a control program's command line read
// into names, a wait and an action code, and that action sent to one
// connector, dispatcher or component.
#pragma once

#include <cstdint>

#include "yixctrld_export.h"

class ClientConnector;

// Reads -c (client, default "ClientGroup1"), -n (connector), -w (wait in
// milliseconds, default 10000), -r (dispatcher), -v/-t/-p (component, the
// last one given wins) and -a (action word). The names point into argv.
// *actionCode is set only when an action word fits the names given. 1 when
// the line was read and is consistent; 0 after printing why not, or after
// writing the usage text for -? or a bad option.
YIXCTRLD_EXPORT int yixGetCtrlParms(int argc, char** argv, const char** clientName,
                                    const char** connectorName, const char** dispatcherName,
                                    const char** componentName, int32_t* waitMs, int* actionCode);

// Status check of the named connector, then the action. False without a
// connector name.
YIXCTRLD_EXPORT bool yixCtrlBatch(int32_t waitMs, const char* clientName, const char* connectorName,
                                  const char* dispatcherName, const char* componentName,
                                  int actionCode);

// Sends the action through *client, whose status check succeeded, then
// destroys the client and sets *client to null.
YIXCTRLD_EXPORT bool yixActionCmd(int actionCode, int32_t waitMs, ClientConnector** client,
                                  const char* dispatcherName, const char* componentName);
