// A file's request and its first datagram committed in one unit of the
// client's work: one commit a file where each on its own costs two. The
// file counts as asked for only once that unit has committed.
#include <cstring>
#include <vector>

#include "wub_file_list.h"
#include "wub_ft_client.h"
#include "wub_plugin_base.h"
#include "yixfw320/yix_messages.h"

namespace {

constexpr uint32_t kCommitBits =
    WUB_SEND_COMMIT | WUB_SEND_COMPLETE | WUB_SEND_COMPLETE_WITH_COMMIT;

}  // namespace

WUB_Status WUB_FTClient::sendWithRequest(const char* format, const uint8_t* data, uint32_t length,
                                         bool flushLater) {
  uint8_t tid[24] = {};
  WUB_Status status = plugin_->createOutboundTID(tid, flushLater);
  const bool created = status == WUB_Success;
  if (created)
    status = plugin_->sendMessage(state_.destinationBE, tid, yixPlugInDatagram,
                                  messageOptions_ & ~kCommitBits, format, data, length,
                                  expirySeconds_, flushLater);
  if (status != WUB_Success) {
    // As before the unit: the request is out before the datagram fails.
    const WUB_Status request = commitRequest();
    if (created)
      datagramNotSent(tid);
    else
      state_.requestFlags |= WUB_RQ_SEND_FAILED;
    return request != WUB_Success ? request : status;
  }
  std::vector<WUB_PluginBase::TidBytes> tids(2);
  std::memcpy(tids[0].data(), current_->tid(), WUB_TID_LENGTH);
  std::memcpy(tids[1].data(), tid, WUB_TID_LENGTH);
  // The datagram's transaction has nothing to come; where its commit
  // leaves the flush it may leave the work queue with the unit.
  const bool completing[2] = {false, flushLater};
  bool completed[2] = {false, false};
  switch (plugin_->commitInOneUnit(tids, completing, flushLater, completed)) {
    case WUB_PluginBase::UnitOutcome::Committed:
      requestHeld_ = false;
      current_->setFlags(WUB_FE_REQUEST_SENT);
      // A file's last datagram leaves with the checkpoint that follows.
      if (!completed[1] && lastDatagramOfFile_)
        holdDatagramComplete(tid);
      else if (!completed[1])
        plugin_->completeTransaction(tid);
      return WUB_Success;
    case WUB_PluginBase::UnitOutcome::NotTaken:
    case WUB_PluginBase::UnitOutcome::Refused: {
      const WUB_Status request = commitRequest();
      if (request == WUB_Success) return commitDatagram(tid, flushLater);
      datagramNotSent(tid);
      return request;
    }
    case WUB_PluginBase::UnitOutcome::Failed:
      break;
  }
  // The unit may have committed all the same: neither is sent again, nor
  // is the file marked as asked for.
  requestHeld_ = false;
  state_.requestFlags |= WUB_RQ_SEND_FAILED;
  setError(*plugin_, state_.destinationBE);
  return WUB_CommitError;
}

void WUB_FTClient::holdDatagramComplete(const uint8_t* tid) {
  std::memcpy(heldDatagramTID_, tid, sizeof heldDatagramTID_);
  datagramCompleteHeld_ = true;
}

void WUB_FTClient::completeHeldDatagram() {
  if (!datagramCompleteHeld_) return;
  datagramCompleteHeld_ = false;
  plugin_->completeTransaction(heldDatagramTID_);
}

WUB_Status WUB_FTClient::commitDatagram(const uint8_t* tid, bool flushLater) {
  const uint32_t completes = flushLater ? WUB_SEND_COMPLETE_WITH_COMMIT : 0;
  const WUB_Status status = plugin_->processTID(tid, WUB_SEND_COMPLETE | completes, flushLater);
  if (status != WUB_Success) datagramNotSent(tid);
  return status;
}
