// User data of other transactions kept for the commit of one: written by
// the owner's unit that takes that transaction's response, or stored just
// before the commit where the owner cannot take it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "common/fwk_trace.h"
#include "shell/shell_codes.h"
#include "synchronizer/plugin_synchronizer.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_shell.h"

// Records wait in heldForCommit_, each tagged with the TID of the commit it belongs to, until
// settleHeldData takes them out for that commit. There they either move to handing_, which
// takeHanding turns into the items of a commit event, or go to setUserDataTogether at once.
// handing_ serves one commit at a time, so takeHanding has to run before the next settleHeldData,
// which empties it first.
RAS1_DEFINE_UNIT("YIXFWK");

using namespace yixfwk;

namespace {

bool sameTid(const unsigned char* a, const unsigned char* b) {
  return std::memcmp(a, b, kYixIdLength) == 0;
}

}  // namespace

int yixShell::setUserDataWithCommit(unsigned char tid[24], const UserData* records, size_t count) {
  if (!tid) return fail(kBadArgument, -1);
  UserDataGroups byTid;
  std::vector<std::unique_ptr<yixTransaction>> peeked;
  if (int rc = groupUserData(records, count, &byTid, &peeked)) return rc;
  // A second call for the same commit replaces the first call's records instead of adding to them.
  // It comes after groupUserData so that a refused call leaves the earlier set in place.
  takeHeldData(tid);
  for (size_t i = 0; i < count; ++i) {
    const UserData& record = records[i];
    const auto group = std::find_if(byTid.begin(), byTid.end(), [&record](const auto& named) {
      return sameTid(named.front()->tid, record.tid);
    });
    // The position of a group in byTid is also the position of its transaction in peeked.
    const yixTransaction& peekedOne = *peeked[static_cast<size_t>(group - byTid.begin())];
    YIXFWK_TRACE("setUserDataWithCommit", "user data ID [%lu]", record.id);
    dropMemoryData(record.tid, static_cast<uint32_t>(record.id));
    HeldUserData held;
    std::memcpy(held.commitTid, tid, sizeof held.commitTid);
    std::memcpy(held.tid, record.tid, sizeof held.tid);
    held.id = record.id;
    // Noted now because replacesOnly decides from it later, when the peeked transaction is gone.
    held.listed = knowsUserData(peekedOne, record.id);
    held.flush = record.flush;
    // The buffer is taken over only when data and length describe exactly the whole vector, which
    // leaves the caller's vector empty. A record naming just part of it, say 10 of 50 bytes, is
    // copied.
    if (record.bytes && record.bytes->data() == record.data &&
        record.bytes->size() == record.length) {
      held.bytes = std::move(*record.bytes);
      record.bytes->clear();
    } else {
      const auto* data = static_cast<const uint8_t*>(record.data);
      held.bytes.assign(data, data + record.length);
    }
    heldForCommit_.push_back(std::move(held));
  }
  return 0;
}

std::vector<yixShell::HeldUserData> yixShell::takeHeldData(const unsigned char* commitTid) {
  std::vector<HeldUserData> taken;
  auto kept = heldForCommit_.begin();
  for (auto it = heldForCommit_.begin(); it != heldForCommit_.end(); ++it) {
    if (sameTid(it->commitTid, commitTid))
      taken.push_back(std::move(*it));
    else
      *kept++ = std::move(*it);
  }
  heldForCommit_.erase(kept, heldForCommit_.end());
  return taken;
}

bool yixShell::replacesOnly(const std::vector<HeldUserData>& held) {
  // Only a replacement goes with the owner's commit: a new id would change
  // its transaction's list, which the owner does not hold. Only this shell
  // changes the lists, so what they held when the records were kept holds.
  return std::all_of(held.begin(), held.end(),
                     [](const HeldUserData& record) { return record.listed; });
}

// The records built here point into held, so held must stay unchanged until setUserDataTogether
// returns. It is emptied on failure too: the caller gets the code, not the records.
int yixShell::storeHeldData(std::vector<HeldUserData>& held) {
  if (held.empty()) return 0;
  std::vector<UserData> records;
  records.reserve(held.size());
  for (HeldUserData& record : held)
    records.push_back({record.tid, record.id, record.bytes.data(),
                       static_cast<unsigned int>(record.bytes.size()), &record.bytes,
                       record.flush});
  const int rc = setUserDataTogether(records.data(), records.size());
  held.clear();
  return rc;
}

int yixShell::settleHeldData(const unsigned char* tid, XactStatusEvent* status, bool ownerTakes) {
  handing_.clear();
  std::vector<HeldUserData> held = takeHeldData(tid);
  if (held.empty()) return 0;
  // The choice covers the whole set: with ids 5 and 9 held and only 5 listed, both are stored here
  // and neither is handed over.
  if (status && ownerTakes && sync_->mode == yixDispatcherConfig::Synchronous &&
      replacesOnly(held)) {
    handing_ = std::move(held);
    return 0;
  }
  return storeHeldData(held);
}

// Moves the bytes out and empties handing_, so a second call returns no items.
std::vector<yixCommitEvent::Item> yixShell::takeHanding() {
  std::vector<yixCommitEvent::Item> items;
  items.reserve(handing_.size());
  for (HeldUserData& record : handing_) {
    yixCommitEvent::Item item;
    std::memcpy(item.tid, record.tid, sizeof item.tid);
    item.tag = static_cast<uint32_t>(record.id);
    item.bytes = std::move(record.bytes);
    items.push_back(std::move(item));
  }
  handing_.clear();
  return items;
}
