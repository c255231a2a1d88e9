// The exit's registration of one connection with the agent: takes a free
// application entry (asking the agent for room when none is free), waits
// until the agent has made the connection's queue and opens it as writer.
// Every later operation first checks that the agent it registered with
// still runs.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "exit_state.h"
#include "hozbase/anchor.h"
#include "hozbase/data_queue.h"
#include "hozbase/lock.h"
#include "hozbase/notify.h"
#include "hozbase/proc_info.h"
#include "pyl/pyl_exit.h"

namespace hozspipe {

class InlineServiceAnchor : public hoz::Anchor {
 public:
  explicit InlineServiceAnchor(ExitState& state);
  ~InlineServiceAnchor();

  // Whether the agent's anchor exists, looked for as cheaply as a try
  // without an agent needs; reported as the constructor reports it when not.
  static bool AnchorPublished(ExitState& state);

  // A registration whose entry the agent has not answered yet: neither
  // connected nor failed (`reason`).
  static constexpr int kAwaitingAgent = -1;
  // The longest a call waits for the agent's answer to a taken entry.
  static constexpr int64_t kAnswerMillis = 5;

  int InlineServiceInit(ExitState& state);
  bool awaiting() const { return awaiting_; }
  // Looks, without waiting, whether the agent has answered: 0 connected
  // (the connection's kept records written first), kAwaitingAgent, or the
  // failure.
  int CompleteRegistration(ExitState& state, int64_t waitMillis = 0);
  // How long a connection's end waits for an answer still awaited, so that
  // a short-lived connection's kept records are not lost.
  static constexpr int64_t kEndAnswerMillis = 5000;
  // Inline: it is the road of every record.
  int write(ExitState& state, uint32_t dataType, std::span<const hoz::RecordPart> parts) {
    if (int failed = checkAgent(state)) return failed;
    return dataQueue->write(&state.reporter, dataType, parts);
  }
  // What the local queue holds, into the ring as far as it has room.
  int writeQueued(ExitState& state) {
    if (int failed = checkAgent(state)) return failed;
    return dataQueue->write_queued(&state.reporter);
  }
  int CheckTerm(ExitState& state, uint32_t* terminate);
  int GetCtrl(ExitState& state, PYLSMCTRL_3& control);
  int raiseTerminate(ExitState& state);
  void InlineServiceUnInit();
  int StartProcessOnSubystem(const char*, const char*, void*) { return 88; }

  int connected = 0;
  int reason = 0;
  int entryIndex = -1;
  std::unique_ptr<hoz::Notify> serviceEvent;
  std::unique_ptr<hoz::Notify> agentEvent;
  std::unique_ptr<hoz::Lock> anchorLock;
  std::unique_ptr<hoz::Lock> dqLock;
  std::unique_ptr<hoz::Shm> dqMemory;
  std::unique_ptr<hoz::DataQueue> dataQueue;

 private:
  // Inline: it comes before every record. The usual case, on every
  // record: the published identity holds the bytes last found to be the
  // agent's (a new agent writes new bytes), and the agent still holds the
  // service event's mutex, which tells a live agent without a look at the
  // process table. A partner once found gone stays gone, so the longer
  // look finds it again.
  int checkAgent(ExitState& state) {
    if (agentSeen_ && connected && serviceEvent && sameAgentBytes(common_shm->AgentProcess) &&
        !serviceEvent->PartnerGone())
      return 0;
    return checkAgentLonger(state);
  }
  [[gnu::noinline]] int checkAgentLonger(ExitState& state);
  // Whether the published identity names the agent seen before: the bytes
  // of the two fields SameProcess compares, its start time and its id.
  bool sameAgentBytes(const unsigned char* published) const {
    static_assert(std::is_standard_layout_v<hoz::ProcInfo>);
    constexpr size_t time = offsetof(hoz::ProcInfo, InitTime);
    constexpr size_t id = offsetof(hoz::ProcInfo, key) + offsetof(hoz::ProcessKey, ProcessId);
    return std::memcmp(published + time, seenAgent_ + time, sizeof(hoz::TimeValue)) == 0 &&
           std::memcmp(published + id, seenAgent_ + id, sizeof hoz::ProcessKey::ProcessId) == 0;
  }
  // checkAgent's longer look: the agent's identity when it was not seen
  // before, and whether it runs (or has gone).
  bool agentAnswers(ExitState& state, bool seen);
  bool agentRunning();
  int takeEntry(ExitState& state, int index);
  // Returns with the anchor lock released; 0 when the agent grew the
  // table within kAnswerMillis, kRoomAwaited when it has not yet.
  static constexpr int kRoomAwaited = -3;
  int askForRoom(ExitState& state);
  int noRoom(ExitState& state);
  int openQueue(ExitState& state);
  // After the entry was taken: waits at most `millis` for the agent's
  // answer, then opens the queue. 0, kAwaitingAgent or the failure.
  int awaitAnswer(ExitState& state, int64_t millis);
  // 0 with the anchor lock taken, kAnchorBusy when another holds it for
  // longer than a messaging call waits, or the failure (reported).
  static constexpr int kAnchorBusy = -2;
  int lockAnchorBriefly(ExitState& state);
  int raiseNewApplication(ExitState& state);
  int unlockAnchor(ExitState& state);
  // The styles without the lock; -1 when a control counts down or the
  // entry may have moved (the locked road then decides).
  int quietControls(ExitState& state, PYLSMCTRL_3& control);
  int lockedControls(ExitState& state, PYLSMCTRL_3& control);

  // The agent's published identity as checkAgent last found it the agent
  // registered with.
  unsigned char seenAgent_[hoz::kProcInfoBytes] = {};
  bool agentSeen_ = false;
  // A taken entry the agent has not answered (or whose answer came while
  // the anchor lock was held elsewhere).
  bool awaiting_ = false;
  bool answered_ = false;
  hoz::TimeValue registeredAt_{};
  // The entry the last locked look found, and the table it was found in.
  hoz::ApplicationEntry* controls_ = nullptr;
  uint32_t controlsMoves_ = 0;
  uint32_t controlsCapacity_ = 0;
};

}  // namespace hozspipe
