// The process-wide state of the agent's start and end: the events and flags
// the entry, the loader, the worker threads and the commands share. Flags
// read by other threads are atomics.
#pragma once

#include <atomic>

#include "hozbase/hoz_sync.h"

namespace juq {

// Posting it asks the agent to end; it lives for the life of the process.
hoz::HozEvent& TerminationEvent();
// Null unless the process runs as a service: the start result goes there.
extern std::atomic<hoz::HozEvent*> startupEvent;
extern std::atomic<int> agentInitialized;
extern std::atomic<int> mainEnded;
extern std::atomic<int> terminateInProgress;
extern std::atomic<int> initInProgress;

// Sets agentInitialized and posts startupEvent when there is one.
void ReportStartResult(int up);

// The framework log names of the program ("HOZXCERR"/"HOZXCINF" for
// juqapipe) and the binding of every log line of the agent to them.
void ChooseLogNames(int messagingAgent);
const char* ErrorLogName();
const char* InfoLogName();

// Ends the process after the error-log line "Process Exiting <status>".
[[noreturn]] void ExitAgentProcess(int status);

}  // namespace juq
