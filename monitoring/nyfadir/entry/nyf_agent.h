// The directory-server agent's own routines inside the shared agent entry:
// its main routine, loader, start-up thread, end and command entries.
#pragma once

#include <string>

#include "agentfw/tavo.h"

namespace nyf {

int hoz_main(int argc, char** argv);
void MyLoadAgents();
int Initialization(void* unused);
void Terminate();
// Takes no action: every command line gets 1.
int AgentCommandHandler(int argc, char** argv);
// A forwarding start's check: no command line is one this agent takes.
bool CheckCommand(int argc, char** argv, std::string* why);
long YFCommandCallback(TavoAutomationCapsule* capsule);
void Print();

// The host name the framework is given: upper case, cut at the first '.',
// at most 63 characters.
void FrameworkHostName(const char* host, char* out, size_t room);

}  // namespace nyf
