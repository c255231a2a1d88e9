// The agent's take-action and automation commands: start and stop of an
// element's processes, its cost and availability, and end-to-end or
// in-flight tracing of a client.
#pragma once

class TavoAutomationCapsule;

namespace juq {

inline constexpr int kCmdNameNotFound = 40;

// Runs one command line (program name first) and returns its result.
int AgentCommandHandler(int argc, char** argv);
// The framework's callback for "UQ" commands: the result goes back through
// the capsule with "TYPE=ATR;ATTR=JUQCOMND.RESULT;ENUM=%d;~". Always 0.
int UQCommandCallback(TavoAutomationCapsule* capsule);

}  // namespace juq
