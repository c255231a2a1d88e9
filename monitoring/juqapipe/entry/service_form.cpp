#include "entry/service_form.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "agentfw/avo.h"
#include "entry/agent_entry.h"
#include "entry/agent_state.h"
#include "hozbase/thread_table.h"
#include "hozbase/trace_note.h"
#include "oslayer/event_log.h"
#include "oslayer/service_manager.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

constexpr int kNoStartupEvent = 1;
constexpr int kNoAgentThread = 3;
constexpr int kAgentNotUp = 4;
constexpr int kEndpointWaitMillis = 120000;

const char* serviceName = "HOZSystemManagementAvo";
int savedArgc = 0;
char** savedArgv = nullptr;
std::atomic<bool> runningAsService{false};

int ServiceAbort(int code) {
  HOZ_ERROR_NOTE("Service Abort Exit Code = %d", code);
  osl::writeEventLog(serviceName, 2, "Service Abort Exit Code = " + std::to_string(code));
  return code;
}

// The stop control: under a service manager the framework is told to shut
// down; in the console a signal ends the agent as SHUTDOWN does.
void HozHandlerFunction() {
  if (runningAsService) {
    osl::notifyServiceManager("STOPPING=1");
    AVO_Shutdown(1);
  } else {
    TerminationEvent().post();
  }
}

// A service manager's stop, Ctrl-C and a closed terminal.
sigset_t stopSignals() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int stop : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, stop);
  return stops;
}

void waitForStops() {
  const sigset_t stops = stopSignals();
  for (;;) {
    int signal = 0;
    if (sigwait(&stops, &signal) == 0) HozHandlerFunction();
  }
}

int RunAgentAsThread(void*) {
  distributed_main(savedArgc, savedArgv);
  if (hoz::HozEvent* event = startupEvent.load()) event->post();
  return 0;
}

int ServiceMain() {
  runningAsService = true;
  auto* event = new (std::nothrow) hoz::HozEvent;
  if (!event) return ServiceAbort(kNoStartupEvent);
  agentInitialized = 0;
  startupEvent = event;
  hoz::hozThreadHandle agent;
  if (hoz::StartNamedThread(&agent, RunAgentAsThread, nullptr, "hozappss", __LINE__,
                            "RunAgentAsThread") != hoz::kThreadOk)
    return ServiceAbort(kNoAgentThread);
  event->wait();
  // Ready only once the framework's endpoint serves as well.
  const bool up =
      agentInitialized != 0 && AVO_EndpointStarted(kEndpointWaitMillis, nullptr, 0) == 1;
  if (up) osl::notifyServiceManager("READY=1");
  hoz::WaitNamedThread(&agent);
  // The agent's end stops the table from that worker, which cannot wait for
  // itself; an agent that never ran leaves the stop to this thread.
  hoz::StopAllThreads();
  hoz::WaitStoppedThreads(std::chrono::seconds(ShutdownDelay()));
  return up ? 0 : ServiceAbort(kAgentNotUp);
}

// The directory-server agent runs this entry too: the usage names the
// program it was started as.
void printUsage(std::FILE* to, const char* argv0) {
  const char* slash = std::strrchr(argv0, '/');
  const char* name = slash ? slash + 1 : argv0;
  std::fprintf(
      to,
      "usage: %1$s fast | %1$s SHUTDOWN | %1$s ABEND | %1$s COMMAND...\n"
      "  %1$s fast       runs the monitoring agent in the console\n"
      "  %1$s SHUTDOWN   ends the running agent (ABEND alike)\n"
      "  %1$s COMMAND    forwards a take-action command to the running agent,\n"
      "                  for instance: %1$s -start -n ELEMENT\n"
      "  %1$s            without arguments, under a service manager: the service\n"
      "The install folder is $ORVANE_HOME/AGX ($ORVANE_QUVO_HOME/AGX without ORVANE_HOME).\n",
      name);
}

bool asksForHelp(const char* word) {
  return std::strcmp(word, "-?") == 0 || std::strcmp(word, "-h") == 0 ||
         std::strcmp(word, "--help") == 0;
}

}  // namespace

int RunProgram(int argc, char** argv) {
  if (argc == 2 && asksForHelp(argv[1])) {
    printUsage(stdout, argv[0]);
    return 0;
  }
  // Stop signals go to one thread that waits for them.
  const sigset_t stops = stopSignals();
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  savedArgc = argc;
  savedArgv = argv;
  if (argc < 1) return 1;
  if (!IsProgram(argv[0], "juqapipe")) serviceName = "HOZDirectoryAvo";
  if (argc <= 1 && !osl::startedByServiceManager()) {
    printUsage(stderr, argv[0]);
    return 1;
  }
  // Outside the thread table: it never ends, and the agent's end stops
  // every worker of the table.
  std::thread(waitForStops).detach();
  if (argc <= 1) return ServiceMain();
  HOZ_NOTE("main calling distributed_main directly");
  return distributed_main(argc, argv) == 1 ? 1 : 0;
}

}  // namespace juq
