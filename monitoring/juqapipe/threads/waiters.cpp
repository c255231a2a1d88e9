#include "entry/agent_state.h"
#include "hozbase/avo_anchor.h"
#include "hozbase/hoz_error.h"
#include "hozbase/init_anchor.h"
#include "hozbase/trace_note.h"
#include "settings/global_info.h"
#include "threads/worker_threads.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

// Waits until the anchor ends; any other end asks the agent to end.
int waitLoop(int (hoz::InitAnchor::*wait)(), const char* function, const char* waiting,
             const char* returned) {
  hoz::InitAnchor* anchor = Global().initAnchor.load();
  int result = 0;
  do {
    HOZ_NOTE("%s", waiting);
    result = anchor ? (anchor->*wait)() : 3;
    HOZ_NOTE(returned, result);
  } while (result == 0);
  if (result != 3) {
    hoz::hozError(nullptr, hoz::HOZRC_FAILED_TERMINATED, 100, result, 0, 2, __LINE__, function, "",
                  "hozapipe", "HOZRC_FAILED_TERMINATED");
    TerminationEvent().post();
  }
  return 0;
}

}  // namespace

int WaitForNewInlineService(void*) {
  return waitLoop(&hoz::InitAnchor::WaitForNewInlineService, "WaitForNewInlineService",
                  "Waiting for new inline service\n", "WaitForNewInlineService returned %d\n");
}

int WaitForNewSubsystem(void*) {
  return waitLoop(&hoz::InitAnchor::WaitForNewSubsystem, "WaitForNewSubsystem",
                  "Waiting for new subsystem\n", "WaitForNewSubsystem returned %d\n");
}

void Print() {
  hoz::DisplayThreads();
  Global().Print();
}

void BindWorkerRoutines() { hoz::SetServiceRoutines({AddBE, RemoveBE}); }

}  // namespace juq
