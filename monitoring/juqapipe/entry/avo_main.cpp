#include <chrono>
#include <condition_variable>
#include <mutex>

#include "agentfw/avo.h"
#include "commands/agent_commands.h"
#include "commands/command_options.h"
#include "entry/agent_entry.h"
#include "entry/agent_state.h"
#include "hozbase/hoz_error.h"
#include "hozbase/thread_table.h"
#include "hozbase/trace_note.h"
#include "saq/bss1.h"
#include "settings/ranged_setting.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

constexpr int kLeastDelay = 30;

// Wakes the re-issue loop as soon as Terminate has run.
std::mutex endMutex;
std::condition_variable ended;
AgentRoutines routines;

// The framework runs the loader only once the agent's folder is its own,
// so the start's first log line is written here, before anything loads.
void loader() {
  hoz::hozInsertLog(0, "QUVO Wyn Exchange Connector Avo - Initialization Complete", "hozapipe");
  MyLoadAgents();
}

}  // namespace

void SetAgentRoutines(const AgentRoutines& given) { routines = given; }

int RunAgentCommand(int argc, char** argv) {
  return routines.command ? routines.command(argc, argv) : AgentCommandHandler(argc, argv);
}

bool CheckAgentCommand(int argc, char** argv, std::string* why) {
  return routines.checkCommand ? routines.checkCommand(argc, argv, why)
                               : CheckCommandOptions(argc, argv, why);
}

int ShutdownDelay() {
  int32_t delay = 0;
  const char* text = BSS1_GetEnv("HOZDELAY", "30");
  if (!text || !CheckedAtoi(text, &delay) || delay < kLeastDelay) delay = kLeastDelay;
  return delay;
}

// Terminate clears the flag and wakes the loop below.
void NoteTerminated() {
  std::lock_guard<std::mutex> hold(endMutex);
  terminateInProgress = 0;
  ended.notify_all();
}

int TerminationHandler(void*) {
  const int delay = ShutdownDelay();
  TerminationEvent().wait();
  if (mainEnded) return 0;
  terminateInProgress = 1;
  AVO_Shutdown(1);
  std::unique_lock<std::mutex> hold(endMutex);
  while (!ended.wait_for(hold, std::chrono::seconds(delay), [] { return !terminateInProgress; })) {
    HOZ_NOTE("Re-issuing shutdown (stime = %d)", delay);
    AVO_Shutdown(1);
  }
  return 0;
}

int hoz_main(int argc, char** argv) {
  AVO_RegisterAgentLoader(loader);
  AVO_RegisterCommandCallback("UQ", UQCommandCallback);
  const int framework = fydmain(argc, argv);
  if (framework != 0) NoteEndpointFailure();
  Terminate();
  if (!FolderHeldByAnotherAgent())
    hoz::hozInsertLog(0, "QUVO Wyn Exchange Connector Avo - Termination Complete", "hozapipe");
  return framework == 0 ? 0 : 1;
}

bool FolderHeldByAnotherAgent() { return AVO_EndpointStarted(0, nullptr, 0) == -2; }

void NoteEndpointFailure() {
  char reason[512];
  // That agent's error log is not this start's to write.
  if (AVO_EndpointStarted(0, reason, sizeof reason) == -2) return;
  const std::string line = std::string("The agent's endpoint did not start: ") + reason;
  hoz::hozInsertLog(1, line.c_str(), "hozapipe");
}

int avo_main(int argc, char** argv) {
  ChooseLogNames(IsProgram(argv[0], "juqapipe"));
  hoz::hozThreadHandle argHandler;
  hoz::StartNamedThread(&argHandler, ArgHandler, nullptr, "hozacmn", __LINE__, "ArgHandler");
  TerminationEvent();
  hoz::hozThreadHandle terminationHandler;
  hoz::StartNamedThread(&terminationHandler, TerminationHandler, nullptr, "hozacmn", __LINE__,
                        "TerminationHandler");
  const int result = routines.main ? routines.main(argc, argv) : hoz_main(argc, argv);
  mainEnded = 1;
  StopArgHandler();
  TerminationEvent().post();
  hoz::WaitNamedThread(&argHandler);
  hoz::WaitNamedThread(&terminationHandler);
  hoz::StopAllThreads();
  hoz::WaitStoppedThreads(std::chrono::seconds(ShutdownDelay()));
  return result;
}

}  // namespace juq
