// Hands automation commands to the callback registered for their code.
#pragma once

class TavoAutomationCapsule;

namespace agentfw {

// The callback's return for a command whose code has no callback.
inline constexpr int kNoCommandCallback = -1;

// Calls the callback of the command's two-letter code; without one the
// capsule gets the result kNoCommandCallback. Anything the callback throws
// ends as result kNoCommandCallback with the message "command failed".
// Returns what the callback returned.
int dispatchCommand(TavoAutomationCapsule* capsule);

void finishCommand(TavoAutomationCapsule* capsule);

}  // namespace agentfw
