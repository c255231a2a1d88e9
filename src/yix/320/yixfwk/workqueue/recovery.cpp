/*
 * Works through the stored transactions in two ways. cleanupStorage brings each one to a state
 * that can be continued, posts events for the work still open, and shows the resulting list to a
 * callback before the last commit. purgeStorage takes out transactions created before a given time
 * and passes their messages to jettison_. Both first collect all transaction records with the
 * cache switched off, because the handling then removes and rewrites records in the same storage.
 * Removals run in the unit of sync_ and become final only with a commit.
 */
#include <time.h>

#include <cstdio>
#include <cstring>

#include "common/default_message.h"
#include "records/theme_sections.h"
#include "workqueue/storage_errors.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_fwk_report.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_work_queue_recovery.h"

using namespace yixfwk;

namespace {

constexpr int kBoth = kYixSelectTid | kYixSelectCid;
constexpr uint32_t kPurgedWarning = 0x4000000E;

// Empties the cache and switches it off for a scan, so the scan reads the
// storage queues and fills nothing; the size comes back afterwards.
class CacheOff {
 public:
  // A null cache is allowed and makes the whole object do nothing.
  explicit CacheOff(yixCache* cache) : cache_(cache) {
    if (!cache_) return;
    size_ = cache_->capacity();
    cache_->empty();
    cache_->setCapacity(0);
  }
  ~CacheOff() {
    if (cache_) cache_->setCapacity(size_);
  }
  CacheOff(const CacheOff&) = delete;
  CacheOff& operator=(const CacheOff&) = delete;

 private:
  yixCache* cache_;
  uint32_t size_ = 0;
};

// Milliseconds count only when the seconds are equal: 10 s 900 ms is older than 11 s 100 ms. Equal
// times are not older.
bool olderThan(const PYLTIMESTAMP& created, const PYLTIMESTAMP& before) {
  if (created.Seconds != before.Seconds) return created.Seconds < before.Seconds;
  return created.Millisecs < before.Millisecs;
}

// "TID: ..., agent: ..., created on <local time to the second>.<ms> <year>"
std::string purgeText(const yixTransaction& transaction) {
  // One byte longer than the id and zeroed, because the copied TID brings no terminator for %s.
  char tid[kYixIdLength + 1] = {};
  std::memcpy(tid, transaction.getTID(), kYixIdLength);
  const time_t seconds = transaction.getCreationTime()->Seconds;
  struct tm local {};
  localtime_r(&seconds, &local);
  // asctime's English day and month names, whatever locale the host set.
  char when[32] = {};
  asctime_r(&local, when);
  char text[512];
  // In asctime's fixed layout the first 19 characters run from the day name to the seconds and the
  // year starts at offset 20. The precision of 4 cuts off the newline behind it.
  std::snprintf(text, sizeof text, "TID: %s, agent: %s, created on %.19s.%hu %.4s\n", tid,
                transaction.getAgent() ? transaction.getAgent() : "", when,
                static_cast<unsigned short>(transaction.getCreationTime()->Millisecs), when + 20);
  return text;
}

}  // namespace

// One mutex for the whole process, created at the first call.
std::mutex& yixConnectMutex() {
  static std::mutex mutex;
  return mutex;
}

yixWorkQueueRecovery::yixWorkQueueRecovery(yixStorageDescriptor* descriptor, yixStorage* storage,
                                           HPYL hpyl, PYLSYNC* sync, const char* dispatcherName)
    : descriptor_(descriptor),
      storage_(storage),
      hpyl_(hpyl),
      sync_(sync),
      name_(dispatcherName ? dispatcherName : ""),
      // Each purged message goes without a report id: the error-action exit
      // drops a report that repeats the id of the one before, and with it
      // the second message of a transaction. The text names the TID.
      jettison_([](HPYL handle, PYLSYNC* unit, HTHEME* theme, const char* ems, uint32_t direction,
                   const uint8_t*, PYLMSG_3* message, const char* text) {
        return yixExcept::instance().jettison(handle, unit, theme, ems, direction, nullptr, 0,
                                              message, text);
      }) {}

int yixWorkQueueRecovery::collect(Transactions& found) {
  const uint8_t none[kYixIdLength] = {};
  yixTransaction probe(none);
  // Selects by CID alone, so the zero TID of the probe does not narrow the search and each peek
  // may refill it.
  int rc = storage_->peek_first(hpyl_, &probe, kYixSelectCid);
  for (; rc == kStorageDone; rc = storage_->peek_next(hpyl_, &probe, kYixSelectCid)) {
    auto copy = std::make_unique<yixTransaction>(probe.getTID());
    copy->setMsg(probe.msg().data(), probe.msg().size());
    // One record that cannot be decoded fails the whole collection, so no caller works on a
    // partial list.
    if (copy->decode() != 0) return kStorageUnusable;
    found.push_back(std::move(copy));
  }
  // Running out of records is the normal end of the loop; other results count as failure.
  return rc == kStorageNothing ? kStorageDone : kStorageUnusable;
}

void yixWorkQueueRecovery::trxEvent(const PostEvent& post, int32_t kind, const uint8_t* tid) {
  std::unique_ptr<yixTransactionEvent> event;
  // These three kinds announce a message and need the derived event type; the rest carry only the
  // transaction.
  if (kind == YIX_SERVER_REQUEST || kind == YIX_SERVER_DATAGRAM || kind == YIX_CLIENT_RESPONSE)
    event = std::make_unique<yixMessageEvent>();
  else
    event = std::make_unique<yixTransactionEvent>();
  event->type = kind;
  // The TID is copied because the collected transactions are freed while posted events may still
  // be waiting.
  std::memcpy(event->tid, tid, kYixIdLength);
  post(std::move(event));
}

// Counts the records of one kind for a TID and posts one event for each if post is given. Without
// all it stops at the first, so the result is 0 or 1. A storage failure gives -1, which callers
// must test before adding counts.
int yixWorkQueueRecovery::look(const uint8_t* tid, uint32_t kind, int32_t event,
                               const PostEvent* post, bool all) {
  yixVelaMessage probe;
  probe.setMID(tid);
  probe.setCID(kind);
  int found = 0;
  int rc = storage_->peek_first(hpyl_, &probe, kBoth);
  for (; rc == kStorageDone; rc = storage_->peek_next(hpyl_, &probe, kBoth)) {
    ++found;
    if (post) trxEvent(*post, event, tid);
    if (!all) return found;
    // The peek moved the probe onto the record; the next one of the pair
    // is asked for.
    probe.setMID(tid);
    probe.setCID(kind);
  }
  return rc == kStorageNothing ? found : -1;
}

// Each read takes one message out, so the same question finds the next until nothing is left.
// There is no commit here: the removals wait for the caller's.
int yixWorkQueueRecovery::removeAll(const uint8_t* tid, uint32_t kind) {
  for (;;) {
    yixVelaMessage message;
    message.setMID(tid);
    message.setCID(kind);
    int rc = storage_->read(false, hpyl_, &message, kBoth, sync_);
    if (rc == kStorageNothing) return kStorageDone;
    if (rc != kStorageDone) return rc;
  }
}

// The commit also makes earlier removals in the same unit final, so a new status and the removals
// that belong to it are stored together.
int yixWorkQueueRecovery::updateTrxStatus(yixTransaction& transaction, uint32_t status) {
  yixTransaction stored(transaction.getTID());
  if (storage_->read(true, hpyl_, &stored, kBoth, sync_) != kStorageDone) return kStorageUnusable;
  stored.setStatus(status);
  if (storage_->write(hpyl_, &stored, sync_) != kStorageDone ||
      storage_->commit(hpyl_, sync_) != kStorageDone)
    return kStorageUnusable;
  // Changed only after the commit, so updateConnectData, which reads this object, does not list a
  // status that failed to be stored.
  transaction.setStatus(status);
  return kStorageDone;
}

int yixWorkQueueRecovery::removeUserData(yixTransaction& transaction) {
  const uint32_t* ids = nullptr;
  const uint32_t count = transaction.getUserData(&ids);
  for (uint32_t i = 0; i < count; ++i) {
    yixPlugInData data(transaction.getTID(), ids[i]);
    int rc = storage_->read(false, hpyl_, &data, kBoth, sync_);
    // Data that is already missing is accepted, as the aim is that none remains.
    if (rc != kStorageDone && rc != kStorageNothing) return kStorageUnusable;
  }
  return kStorageDone;
}

// The record and its plug-in data go in one commit, so neither is left without the other.
int yixWorkQueueRecovery::removeTransaction(yixTransaction& transaction) {
  yixTransaction stored(transaction.getTID());
  if (storage_->read(false, hpyl_, &stored, kBoth, sync_) != kStorageDone ||
      removeUserData(transaction) != kStorageDone || storage_->commit(hpyl_, sync_) != kStorageDone)
    return kStorageUnusable;
  return kStorageDone;
}

void yixWorkQueueRecovery::updateConnectData(const yixTransaction& transaction) {
  yixConnectRecord record{};
  std::memcpy(record.tid, transaction.getTID(), kYixIdLength);
  record.direction = transaction.getDirection();
  record.status = transaction.getStatus();
  const PYLBUFFER* theme = const_cast<yixTransaction&>(transaction).getVelaTheme();
  if (auto id = findThemeSection(static_cast<const uint8_t*>(theme->pBuffer), theme->BufLen,
                                 kYixThemeIdSection))
    std::memcpy(record.themeId, id->data, std::min<uint32_t>(id->length, kYixIdLength));
  std::memcpy(record.velaMid, transaction.getVelaMID(), kYixIdLength);
  // Inserted in front, so the list runs against the order of recovery: A, B, C becomes C, B, A.
  list_.insert(list_.begin(), record);
}

int yixWorkQueueRecovery::deliverIfAny(yixTransaction& t, int remaining, const PostEvent& post) {
  // A negative count is the failure of look() passed straight in, which lets callers nest the two
  // calls.
  if (remaining < 0) return kStorageUnusable;
  if (remaining > 0) trxEvent(post, YIX_DELIVER_MESSAGES, t.getTID());
  return kStorageDone;
}

int yixWorkQueueRecovery::completeOrRemove(yixTransaction& t, int remaining,
                                           const PostEvent& post) {
  if (remaining < 0) return kStorageUnusable;
  // With no message left nothing remains to deliver, and the record itself goes. Otherwise
  // delivery is posted before completion.
  if (remaining == 0) return removeTransaction(t);
  trxEvent(post, YIX_DELIVER_MESSAGES, t.getTID());
  trxEvent(post, YIX_TRANSACTION_COMPLETE, t.getTID());
  return kStorageDone;
}

// Decides by status what is kept, dropped or announced. A case that ends in break is also listed
// for the callback; completed transactions and unknown statuses return early and are not.
int yixWorkQueueRecovery::recoverInbound(yixTransaction& t, const PostEvent& post) {
  const uint8_t* tid = t.getTID();
  switch (t.getStatus()) {
    case yixXactInit:
      break;
    case yixXactRequest: {
      // Two datagrams and one request give three events and the status stays. With neither stored,
      // the transaction falls back to yixXactInit. Responses are dropped in both cases.
      const int datagrams = look(tid, yixServerDatagram, YIX_SERVER_DATAGRAM, &post, true);
      const int requests =
          datagrams < 0 ? -1 : look(tid, yixServerRequest, YIX_SERVER_REQUEST, &post, true);
      if (requests < 0 || removeAll(tid, yixPlugInResponse) != kStorageDone)
        return kStorageUnusable;
      if (datagrams + requests == 0 && updateTrxStatus(t, yixXactInit) != kStorageDone)
        return kStorageUnusable;
      break;
    }
    case yixXactResponse:
      // The removal is committed together with the new status by updateTrxStatus.
      if (removeAll(tid, yixPlugInResponse) != kStorageDone ||
          updateTrxStatus(t, yixXactCommit) != kStorageDone)
        return kStorageUnusable;
      break;
    case yixXactCommit:
      // The received messages are no longer needed at this status. Remaining responses get a
      // single delivery event, however many there are.
      if (removeAll(tid, yixServerDatagram) != kStorageDone ||
          removeAll(tid, yixServerRequest) != kStorageDone ||
          deliverIfAny(t, look(tid, yixPlugInResponse, 0, nullptr, false), post) != kStorageDone)
        return kStorageUnusable;
      break;
    case yixXactError:
      trxEvent(post, YIX_TRANSACTION_FAILURE, tid);
      break;
    case yixXactComplete:
      return completeOrRemove(t, look(tid, yixPlugInResponse, 0, nullptr, false), post);
    default:
      return kStorageDone;
  }
  updateConnectData(t);
  return kStorageDone;
}

int yixWorkQueueRecovery::recoverOutbound(yixTransaction& t, const PostEvent& post) {
  const uint8_t* tid = t.getTID();
  auto removeSent = [&] {
    return removeAll(tid, yixPlugInRequest) == kStorageDone &&
           removeAll(tid, yixPlugInDatagram) == kStorageDone;
  };
  // Tells whether anything is left, not how much: each look stops at its first match, so five
  // datagrams and three requests give 2. The callers only compare it with zero.
  auto sentCount = [&] {
    const int datagrams = look(tid, yixPlugInDatagram, 0, nullptr, false);
    const int requests = datagrams < 0 ? -1 : look(tid, yixPlugInRequest, 0, nullptr, false);
    return requests < 0 ? -1 : datagrams + requests;
  };
  switch (t.getStatus()) {
    case yixXactInit:
      break;
    case yixXactRequest:
      if (!removeSent() || updateTrxStatus(t, yixXactInit) != kStorageDone) return kStorageUnusable;
      break;
    case yixXactResponse: {
      // Posts one event even if several responses are stored, unlike the yixXactReqResp case,
      // which posts one for each.
      const int responses = look(tid, yixClientResponse, YIX_CLIENT_RESPONSE, &post, false);
      if (responses < 0) return kStorageUnusable;
      if (responses == 0 && updateTrxStatus(t, yixXactInit) != kStorageDone)
        return kStorageUnusable;
      break;
    }
    case yixXactReqResp: {
      // The sent messages go in either case, and the responses decide the status. Three responses
      // give three events and yixXactResponse; none gives yixXactInit.
      if (!removeSent()) return kStorageUnusable;
      const int responses = look(tid, yixClientResponse, YIX_CLIENT_RESPONSE, &post, true);
      if (responses < 0 ||
          updateTrxStatus(t, responses > 0 ? yixXactResponse : yixXactInit) != kStorageDone)
        return kStorageUnusable;
      break;
    }
    case yixXactCommit:
      if (deliverIfAny(t, sentCount(), post) != kStorageDone) return kStorageUnusable;
      break;
    case yixXactError:
      trxEvent(post, YIX_TRANSACTION_FAILURE, tid);
      break;
    case yixXactComplete:
      return completeOrRemove(t, sentCount(), post);
    default:
      return kStorageDone;
  }
  updateConnectData(t);
  return kStorageDone;
}

// A direction other than yixInbound is handled as outbound.
int yixWorkQueueRecovery::recover(yixTransaction& transaction, const PostEvent& post) {
  return transaction.getDirection() == yixInbound ? recoverInbound(transaction, post)
                                                  : recoverOutbound(transaction, post);
}

int yixWorkQueueRecovery::cleanupStorage(const PostEvent& post, const Connect& connect) {
  if (descriptor_->count() == 0) return kStorageDone;
  CacheOff off(descriptor_->cache());
  Transactions found;
  int rc = collect(found);
  // Without any transaction the callback is not called. If all were completed ones, it is called
  // with an empty list.
  if (rc == kStorageDone && found.empty()) return kStorageDone;
  for (size_t i = 0; rc == kStorageDone && i < found.size(); ++i) rc = recover(*found[i], post);
  found.clear();
  if (rc == kStorageDone) {
    std::vector<XactDescTag> entries(list_.size());
    for (size_t i = 0; i < list_.size(); ++i) {
      std::memcpy(entries[i].TID, list_[i].tid, kYixIdLength);
      entries[i].Direction = list_[i].direction;
      entries[i].Status = list_[i].status;
    }
    // Held during the callback, which therefore must not lock yixConnectMutex itself.
    std::lock_guard<std::mutex> lock(yixConnectMutex());
    if (connect && connect(name_.c_str(), static_cast<int>(entries.size()), entries.data()) != 0)
      rc = kStorageUnusable;
  }
  if (rc != kStorageDone) {
    // Undoes only what came after the last commit. Status changes made by updateTrxStatus are
    // already final, and events already posted are not called back.
    storage_->rollback(hpyl_, sync_);
    return kStorageUnusable;
  }
  // The removals of the scan are final once the plug-in library agreed.
  return storage_->commit(hpyl_, sync_) == kStorageDone ? kStorageDone : kStorageUnusable;
}

// Takes the messages of one kind out one by one and passes each to jettison_, until a read finds
// nothing. The reads are not committed here, so the caller's rollback brings the messages back.
int yixWorkQueueRecovery::killMessages(yixTransaction& transaction, uint32_t kind,
                                       const char* emsService, const char* text) {
  for (;;) {
    yixVelaMessage message;
    message.setMID(transaction.getTID());
    message.setCID(kind);
    int rc = storage_->read(false, hpyl_, &message, kBoth, sync_);
    if (rc == kStorageNothing) return kStorageDone;
    // Both become kStorageFailed, which costs only this transaction its purge. kStorageUnusable
    // would end the whole run in purgeStorage.
    if (rc == kStorageTransient || rc == kStorageFailed) return kStorageFailed;
    if (rc != kStorageDone) return rc;
    HTHEME theme = 0;
    transaction.encodeVelaTheme(hpyl_, &theme, true, nullptr);
    PYLMSG_3 record = defaultMessage();
    message.encodeVelaData(hpyl_, &record);
    const uint32_t direction = transaction.getDirection() == yixInbound ? 2 : 1;
    // Without a theme handle a null pointer is passed, and the message is still reported.
    const int sent = jettison_(hpyl_, sync_, theme ? &theme : nullptr, emsService, direction,
                               transaction.getTID(), &record, text);
    if (theme) {
      PYLHANDLE handle = theme;
      pylCloseHandle(hpyl_, &handle);
    }
    // A report that failed did not deliver the message: it stays stored.
    if (sent == kStorageUnusable) return kStorageFailed;
  }
}

int yixWorkQueueRecovery::purgeOne(yixTransaction& t, const char* emsService) {
  yixTransaction stored(t.getTID());
  // The record is taken out first. If that fails nothing else is touched, and a working rollback
  // counts as done, so the purge goes on with the next transaction.
  if (storage_->read(false, hpyl_, &stored, kBoth, sync_) != kStorageDone) {
    reportStorageCall(hpyl_, "DispRollback");
    return storage_->rollback(hpyl_, sync_) == kStorageDone ? kStorageDone : kStorageUnusable;
  }
  const std::string text = purgeText(t);
  if (removeUserData(t) != kStorageDone) return kStorageUnusable;
  auto kill = [&](uint32_t kind) { return killMessages(t, kind, emsService, text.c_str()); };
  auto killPair = [&](uint32_t first, uint32_t second) {
    int rc = kill(first);
    // The second kind is tried only if the first went through completely.
    return rc == kStorageDone ? kill(second) : rc;
  };
  int rc = kStorageDone;
  const bool inbound = t.getDirection() == yixInbound;
  // The status tells which messages can still be stored. Other statuses, and an inbound
  // yixXactReqResp, have none reported here; just the record and its plug-in data go.
  switch (t.getStatus()) {
    case yixXactRequest:
      rc = inbound ? killPair(yixServerDatagram, yixServerRequest)
                   : killPair(yixPlugInRequest, yixPlugInDatagram);
      break;
    case yixXactResponse:
      rc = inbound ? kill(yixPlugInResponse) : kill(yixClientResponse);
      break;
    case yixXactCommit:
      rc = inbound ? kill(yixPlugInResponse) : killPair(yixPlugInRequest, yixPlugInDatagram);
      break;
    case yixXactReqResp:
      if (!inbound) rc = killPair(yixPlugInRequest, yixPlugInDatagram);
      break;
    default:
      break;
  }
  if (rc == kStorageUnusable) return rc;
  if (rc == kStorageDone) {
    reportFrameworkError(kPurgedWarning, text.c_str());
    if (storage_->commit(hpyl_, sync_) == kStorageDone) return kStorageDone;
  }
  // Nothing of a transaction that did not purge whole stays removed.
  return storage_->rollback(hpyl_, sync_) == kStorageDone ? kStorageDone : kStorageUnusable;
}

// Each transaction is committed on its own: if the third one ends the run, the first two stay
// purged.
int yixWorkQueueRecovery::purgeStorage(PYLTIMESTAMP before, const char* emsService) {
  if (descriptor_->count() == 0) return kStorageDone;
  CacheOff off(descriptor_->cache());
  Transactions found;
  if (collect(found) != kStorageDone) return kStorageUnusable;
  int rc = kStorageDone;
  for (auto& transaction : found) {
    if (!olderThan(*transaction->getCreationTime(), before)) continue;
    rc = purgeOne(*transaction, emsService);
    if (rc == kStorageUnusable) break;
  }
  return rc;
}
