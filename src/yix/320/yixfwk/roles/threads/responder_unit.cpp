// Several responses in one unit of the responder (Synchronous): a commit
// that the plug-in completes next and after which more of its answers
// follow (it asked for a later flush) leaves the unit open when the next
// response already waits in this process, and that response is taken in
// the same unit. Nothing is waited for: a response still on its way finds
// the unit committed. The commit that ends the unit writes the plug-in's
// records of all of them (each id once, its latest). A unit that holds
// answered commits is never given back in part: a rollback of it returns
// every response to its queue and ends the responder, so the connector
// starts again from what its work queue holds.
#include <cstring>

#include "pyl/pyl.h"
#include "roles/threads/responder.h"
#include "roles/threads/role_messages.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_storage.h"

namespace {

constexpr int kSynchronous = 2;
// The exit holds at most 1,000 deliveries unacknowledged; the receiving
// side's answers go 64 a unit too.
constexpr size_t kCommitsPerUnit = 64;
constexpr int kRunning = 1;

}  // namespace

bool yixResponder::mayJoinUnit(const yixTriggerEvent& event) {
  const auto* asked = dynamic_cast<const yixCommitEvent*>(&event);
  return asked && asked->completes && asked->flushLater && opMode_ == kSynchronous &&
         heldCommits_ + 1 < kCommitsPerUnit && trigger_status() == kRunning;
}

bool yixResponder::takeWaiting() {
  PYLMSG_3 next = yixfwk::emptyMessage();
  HTHEME theme = 0;
  const int32_t wait = getOptions_.WaitLen;
  getOptions_.WaitLen = 0;
  const bool got = pylGetResponse(hpyl_, &next, &getOptions_, &sync_, &theme) != 0;
  getOptions_.WaitLen = wait;
  // Nothing waits (or the get failed: the next get reports it): the unit
  // commits as it stands.
  if (!got) return false;
  ++heldCommits_;
  closeTheme("RspdCloseHandle");
  releaseResponse();
  current_.reset();
  endTransaction();
  response_ = next;
  theme_ = theme;
  return true;
}

int yixResponder::commitUnit() {
  int rc = YIX_DONE;
  if (heldCommits_ > 0) {
    // Every pending record belongs to a commit answered in this unit.
    const uint8_t none[kYixIdLength] = {};
    yixTransaction scratch(none);
    rc = updateUserData(scratch);
  }
  if (rc == YIX_DONE) rc = storage_->commit(hpyl_, &sync_);
  if (rc != YIX_DONE) return rc;
  if (heldCommits_ > 0) committedUserData();
  heldCommits_ = 0;
  return YIX_DONE;
}

int yixResponder::rollbackUnit(int result) {
  const bool answered = heldCommits_ > 0;
  heldCommits_ = 0;
  const int rc = rollbackOr(result);
  return answered ? YIX_ABORT : rc;
}

int yixResponder::giveBackUnit(yixTriggerEvent& event, yixVelaComponent& client) {
  heldCommits_ = 0;
  storage_->rollback(hpyl_, &sync_);
  reply(client, event, YIX_REPLY_FAILED);
  dropTransaction();
  return YIX_ABORT;
}
