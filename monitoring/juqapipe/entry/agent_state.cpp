#include "entry/agent_state.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "agentfw/avo.h"
#include "hozbase/hoz_error.h"
#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {

std::atomic<hoz::HozEvent*> startupEvent{nullptr};
std::atomic<int> agentInitialized{0};
std::atomic<int> mainEnded{0};
std::atomic<int> terminateInProgress{0};
std::atomic<int> initInProgress{1};

namespace {
std::atomic<const char*> errorLogName{"HOZXCERR"};
std::atomic<const char*> infoLogName{"HOZXCINF"};
}  // namespace

hoz::HozEvent& TerminationEvent() {
  static hoz::HozEvent* event = new hoz::HozEvent;  // never deleted: posted to the end
  return *event;
}

void ReportStartResult(int up) {
  if (hoz::HozEvent* event = startupEvent.load()) {
    agentInitialized = up;
    event->post();
  }
}

void ChooseLogNames(int messagingAgent) {
  errorLogName = messagingAgent ? "HOZXCERR" : "HOZXSERR";
  infoLogName = messagingAgent ? "HOZXCINF" : "HOZXSINF";
  hoz::SetLogSink([](int choice, const std::string& message, const std::string& location) {
    return TAVO_insert_log(choice ? errorLogName.load() : infoLogName.load(), message.c_str(),
                           location.c_str());
  });
}

const char* ErrorLogName() { return errorLogName; }
const char* InfoLogName() { return infoLogName; }

void ExitAgentProcess(int status) {
  HOZ_ERROR_NOTE("Process Exit with %X", status);
  const std::string line = "Process Exiting " + std::to_string(status);
  hoz::hozInsertLog(1, line.c_str(), "hozapipe");
  std::fflush(nullptr);
  ::_exit(status);
}

}  // namespace juq
