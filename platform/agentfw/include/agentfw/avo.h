// The agent framework's process calls: agent life, identity, logs and the
// padded-text helper. An agent registers its loader and command callbacks,
// then runs fydmain, which returns once AVO_Shutdown has been called.
#pragma once

#include <cstddef>

#include "agentfw_export.h"

class TavoAutomationCapsule;

using AvoAgentLoader = void (*)();
using AvoCommandCallback = int (*)(TavoAutomationCapsule*);

extern "C" {

// Registers the loader; fydmain calls it once, before any report request.
AGENTFW_EXPORT void AVO_RegisterAgentLoader(AvoAgentLoader loader);

// Registers the callback for automation commands whose first two characters
// are `code`. Returns 0, or 1 for a null or short code.
AGENTFW_EXPORT int AVO_RegisterCommandCallback(const char* code, AvoCommandCallback callback);

// Runs the framework: calls the loader, starts the HTTP endpoint and waits for
// AVO_Shutdown. Returns 0 after a shutdown, nonzero when the endpoint could
// not start (the loader has run by then unless the claim on the agent folder
// failed; the reason went to standard error, and to the agent's log unless
// another agent holds the folder).
AGENTFW_EXPORT int fydmain(int argc, char** argv);

// Whether fydmain's endpoint serves: waits up to `waitMillis` while it
// starts. 1 serving, 0 still starting, -1 it failed, -2 another agent of the
// name holds the agent folder (its log was left alone); the failure's reason
// (or "") goes into `reason` (room for `reasonSize` bytes) when given.
AGENTFW_EXPORT int AVO_EndpointStarted(int waitMillis, char* reason, size_t reasonSize);

// Asks fydmain to return; callable from any thread, any number of times.
AGENTFW_EXPORT void AVO_Shutdown(int how);

AGENTFW_EXPORT void AVO_SetProduct(const char* code, const char* version);
AGENTFW_EXPORT void AVO_SetCurrency(int major, int minor);
AGENTFW_EXPORT void AVO_SetAffinity(const char* affinity);
AGENTFW_EXPORT void AVO_SetSubsystemId(const char* id);
AGENTFW_EXPORT void AVO_SetNodeType(const char* type);
AGENTFW_EXPORT void AVO_SetHostname(const char* name);

// The machine's host name as the framework knows it; the text stays valid
// for the life of the process and must not be written.
AGENTFW_EXPORT const char* AVO_GetHostname();
// The agent's origin node: the host name set by AVO_SetHostname, or the
// framework's own host name before that.
AGENTFW_EXPORT const char* AVO_GetOriginnode();

// Subnodes: a registration or withdrawal waits until AVO_Subnode_SendRequest,
// which publishes the waiting changes in order (GET /subnodes lists them).
// Each returns 0, or 1 when refused: a null, empty or over-long text (name 64,
// affinity 64, product and version 16 bytes), too many waiting changes, or
// for SendRequest a full list. Callers serialise the three calls themselves.
AGENTFW_EXPORT int AVO_Subnode_Register(const char* name, const char* affinity, const char* product,
                                        const char* version);
AGENTFW_EXPORT int AVO_Subnode_Deregister(const char* name);
AGENTFW_EXPORT int AVO_Subnode_SendRequest();

// Copies the blank-padded field of n characters to `destination` as a
// zero-terminated text without trailing blanks; `destination` holds n + 1.
AGENTFW_EXPORT char* AVO_CopyUnpad(char* destination, const char* field, int n);

// Appends one UTC-stamped line "<stamp> <source>: <text>" to <logName>.log in
// the log folder (agentfw::logFolder()). Returns 0,
// or 1 when the name is refused or the file cannot be written.
AGENTFW_EXPORT int TAVO_insert_log(const char* logName, const char* text, const char* source);
}
