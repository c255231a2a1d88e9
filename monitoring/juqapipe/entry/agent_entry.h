// The entry code of the agent process: the program-name test, the gate
// that forwards a second start's command line or runs the agent under the
// single-instance lock, the agent's main routine, its loader and its end.
#pragma once

#include <string>

#include "hozbase/thread_table.h"

namespace juq {

// 1 when the path's base name begins with the name, case ignored; the
// path's '\' become '/' in place.
int IsProgram(char* path, const char* name);

// Forwards (0 when the agent answered that the command was carried out),
// runs the agent (avo_main's result), or refuses: 1 when the install folder
// is unknown, the line cannot be forwarded, no agent runs or answers, or the
// agent's answer is a failure.
int distributed_main(int argc, char** argv);
int avo_main(int argc, char** argv);
int hoz_main(int argc, char** argv);
// Writes the reason the framework's endpoint did not start to the error log,
// unless another agent holds the folder (the start said why on standard
// error and leaves that agent's logs alone).
void NoteEndpointFailure();
bool FolderHeldByAnotherAgent();
int avo_processCommand(int argc, char** argv);
// The command handler of the agent this process runs.
int RunAgentCommand(int argc, char** argv);
// A forwarding start's look at its line before anything else: false, with
// the reason in words, for a line that agent's handler cannot take.
bool CheckAgentCommand(int argc, char** argv, std::string* why);
void ArgNotify();
// Wakes this process's own argument handler, which then ends (mainEnded set).
void StopArgHandler();
int ArgHandler(void* unused);
int TerminationHandler(void* unused);
// HOZDELAY in seconds: at least 30, 30 for a text that is no number.
int ShutdownDelay();

void MyLoadAgents();
int Initialization(void* unused);
void Terminate();
// Has the discovery passes look at their tables (InitAnchor::LookAtTables)
// while the anchor lives.
void LookAtDiscoveryTables();

// What other parts of the system bring to the loader; each is optional.
struct AgentParts {
  // False, with the reason, when the exchange's listener cannot start.
  bool (*startInflight)(std::string* why) = nullptr;
  void (*stopInflight)() = nullptr;
  void (*registerTables)() = nullptr;  // the thirteen report tables
  // After the add-on's binding (when not turned off): hands it to the
  // model; unbindLumetra takes it back before the add-on is unloaded.
  void (*bindLumetra)() = nullptr;
  void (*unbindLumetra)() = nullptr;
  class AgentModel* (*makeModel)() = nullptr;
};
void SetAgentParts(const AgentParts& parts);

// The agent that another program of this entry (the directory-server
// agent) runs in place of this one's: its main routine and its command
// handler. Unset ones are this agent's.
struct AgentRoutines {
  int (*main)(int argc, char** argv) = nullptr;
  int (*command)(int argc, char** argv) = nullptr;
  // The forwarding start's check of a command line (CheckAgentCommand).
  bool (*checkCommand)(int argc, char** argv, std::string* why) = nullptr;
};
void SetAgentRoutines(const AgentRoutines& routines);
// Tells the termination handler that the agent's own end has run.
void NoteTerminated();

}  // namespace juq
