// Trace pictures of an in-flight record and of a workflow, one field a
// note, so the exit and the agent leave the same picture of a message.
#pragma once

#include <cstddef>

namespace hoz {

inline constexpr size_t kInflightBytes = 1532;
inline constexpr size_t kWorkflowHeaderBytes = 812;
inline constexpr size_t kWorkflowRouteBytes = 944;

// The name of an event type, "Bogus" (0) to "CLOSE_THEME" (23); "Unknown"
// for any other value.
const char* EventTypeName(int eventType);

// The record is kInflightBytes long.
void TraceInflight(const void* record);
// The workflow (header and routes) is `bytes` long: only the routes that
// lie within it are printed, whatever its route count says.
void TraceWorkflow(const void* workflow, size_t bytes);

}  // namespace hoz
