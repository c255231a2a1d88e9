#include "entry/nyf_agent.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "agentfw/automation_capsule.h"
#include "agentfw/avo.h"
#include "commands/command_result_text.h"
#include "entry/agent_entry.h"
#include "entry/agent_state.h"
#include "hozbase/hoz_error.h"
#include "hozbase/text_fields.h"
#include "hozbase/trace_note.h"
#include "monitors/hoz_directory.h"
#include "oslayer/ascii_text.h"
#include "tables/dir_tables.h"
#include "timers/agent_timers.h"

RAS1_DEFINE_UNIT("hozadpra");

namespace nyf {
namespace {

constexpr size_t kHostNameRoom = 64;
constexpr int kNoMemoryResult = 10;

void loader() { MyLoadAgents(); }

int commandCallback(TavoAutomationCapsule* capsule) {
  return static_cast<int>(YFCommandCallback(capsule));
}

}  // namespace

void FrameworkHostName(const char* host, char* out, size_t room) {
  size_t i = 0;
  for (; host && host[i] && host[i] != '.' && i + 1 < room; ++i)
    out[i] = static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(host[i])));
  out[i] = '\0';
}

int hoz_main(int argc, char** argv) {
  AVO_RegisterAgentLoader(loader);
  AVO_RegisterCommandCallback("YF", commandCallback);
  const int framework = fydmain(argc, argv);
  if (framework != 0) juq::NoteEndpointFailure();
  Terminate();
  RAS1_DEFINE_FUNCTION(block);
  RAS1_Printf(&block, __LINE__, "Vela Directory Avo - Termination Complete\n");
  return framework == 0 ? 0 : 1;
}

void MyLoadAgents() {
  AVO_SetProduct("YF", "03.02.00");
  char host[kHostNameRoom];
  FrameworkHostName(AVO_GetHostname(), host, sizeof host);
  AVO_SetHostname(host);
  AVO_SetAffinity("0000000000000000000000000400000000000000000");
  AVO_SetSubsystemId("LDAP");
  AVO_SetNodeType("YF");
  juq::SetModelTimerRoutines({PerfHandler, nullptr, nullptr});
  auto* info = new DirGlobalInfo();
  SetDirectories(info);
  nyf_dirperf_register();
  nyf_dirstatus_register();
  if (hoz::StartNamedThread(&info->InitHandle, Initialization, nullptr, "hozadpra", __LINE__,
                            "Initialization") != hoz::kThreadOk)
    hoz::hozError(nullptr, hoz::HOZRC_FAILED_THREAD, 100, 0, 0, 2, __LINE__, "MyLoadAgents", "",
                  "hozadpra", "HOZRC_FAILED_THREAD");
}

int Initialization(void*) {
  if (juq::startupEvent.load()) juq::ReportStartResult(1);
  return 0;
}

void Terminate() {
  DirGlobalInfo* info = Directories();
  SetDirectories(nullptr);
  if (info) hoz::WaitNamedThread(&info->InitHandle);
  delete info;
  juq::NoteTerminated();
}

int AgentCommandHandler(int, char**) { return 1; }

bool CheckCommand(int argc, char** argv, std::string* why) {
  *why = juq::CommandResultText(AgentCommandHandler(argc, argv));
  return false;
}

long YFCommandCallback(TavoAutomationCapsule* capsule) {
  const char* text = capsule->Command() ? capsule->Command() : "";
  HOZ_NOTE("Automation Command = %s", text);
  int result = kNoMemoryResult;
  try {
    // Behind the code "YF" and its blank; a shorter text gives no words.
    std::string copy = std::strlen(text) > 3 ? text + 3 : "";
    std::vector<char*> argv(hoz::kMaxArgs + 1, nullptr);
    static char program[] = "nyfadir";
    const int argc = hoz::StringToArgs(copy.data(), program, argv.data());
    result = AgentCommandHandler(argc, argv.data());
  } catch (const std::bad_alloc&) {
    HOZ_ERROR_NOTE("No memory for the command copy");
  }
  capsule->SetResults(result);
  capsule->SetResultText(juq::CommandResultText(result));
  if (tavo* request = capsule->Request()) request->FinishedAutomationCommand(capsule);
  return 0;
}

void Print() {
  if (DirGlobalInfo* info = Directories()) info->Print();
}

}  // namespace nyf
