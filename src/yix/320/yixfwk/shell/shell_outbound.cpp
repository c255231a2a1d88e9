// The plug-in's own transactions and its data: new outbound transactions,
// their requests and datagrams, and user data kept per transaction in the
// work queue.
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/fwk_trace.h"
#include "shell/shell_codes.h"
#include "synchronizer/plugin_synchronizer.h"
#include "yixfw320/yix_id_generator.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_shell.h"

RAS1_DEFINE_UNIT("YIXFWK");

using namespace yixfwk;

namespace {

constexpr int kBoth = kYixSelectTid | kYixSelectCid;
// Ids up to this one are the framework's content kinds.
constexpr unsigned long kLastFrameworkKind = 26;

bool allZero(const unsigned char* tid) {
  for (size_t i = 0; i < kYixIdLength; ++i)
    if (tid[i]) return false;
  return true;
}

bool storesAtOnce(int mode) {
  return mode == yixDispatcherConfig::Interlocked || mode == yixDispatcherConfig::Asynchronous;
}

}  // namespace

int yixShell::createTID(unsigned char tid[24], bool themeAction) {
  return createTID(tid, themeAction, yixFlush::Wait);
}

int yixShell::createTID(unsigned char tid[24], bool themeAction, yixFlush flush) {
  if (int rc = extendedCheck(false)) return rc;
  if (sync_->endingOnRequest()) return fail(kShellEnding, -3);
  if (int rc = modeCheck()) return rc;
  sync_->error = kInProgress;
  if (!tid) return fail(kBadArgument, -1);
  if (allZero(tid)) {
    char made[kYixIdLength];
    yixIDGenerator::process().getNewID(made);
    std::memcpy(tid, made, kYixIdLength);
    YIXFWK_TRACE("createTID", "TID from idGen");
  }
  auto* storage = sync_->storage.get();
  {
    yixTransaction known(tid);
    if (sync_->createdTransaction(tid) || storage->peek_first(sync_->hpyl, &known, kBoth) == 0)
      return fail(kTidNotStored, -1);
  }
  // Stored with the next work of the shell on the work queue, with the
  // others created meanwhile: until then only this thread knows the TID,
  // and a kill before it restarts as before the create.
  auto transaction = std::make_unique<yixTransaction>(yixOutbound, nullptr, themeAction);
  transaction->setTID(tid);
  sync_->created.push_back({std::move(transaction), flush});
  return 0;
}

int yixShell::sendRequest(unsigned char tid[24], yixVelaMessage* message) {
  // Where the request waits in memory for the commit, the commit stores
  // the transaction's next status: a first request moves it to REQUEST in
  // memory only, and one created since the shell last stored is stored as
  // it was made.
  const bool atOnce = storesAtOnce(sync_->mode);
  yixTransaction* created = atOnce ? nullptr : sync_->createdTransaction(tid);
  if (int rc = extendedCheck(created == nullptr)) return rc;
  if (int rc = modeCheck()) return rc;
  const bool request = message && message->getVelaMsgType() == yixPlugInRequest;
  const bool datagram = message && message->getVelaMsgType() == yixPlugInDatagram;
  if (!(request || datagram) || (message->getFlag() & kYixNotifyFlag))
    return fail(kBadArgument, -1);
  sync_->error = kInProgress;
  auto* storage = sync_->storage.get();
  yixTransaction read(tid);
  if (!created) {
    const int rc = atOnce ? storage->read(true, sync_->hpyl, &read, kBoth, &sync_->sync)
                          : storage->peek_first(sync_->hpyl, &read, kBoth);
    if (rc != 0 || read.getDirection() != yixOutbound) {
      if (atOnce) storage->rollback(sync_->hpyl, &sync_->sync);
      if (rc == YIX_NOTHING) return fail(kTidNotStored, -1);
      if (rc != 0) return fail(kWorkQueueFailed, stop());
      return fail(kWrongDirection, -1);
    }
    applyHeldStatus(read);
  }
  yixTransaction& transaction = created ? *created : read;
  auto copy = std::make_unique<yixVelaMessage>(message);
  copy->setTID(tid);
  XactStatusEvent& status =
      statusEventFor(tid, 0, transaction.getDirection(), transaction.getStatus());
  auto event = std::make_unique<yixMessageEvent>();
  event->type = request ? 4 : 5;
  std::memcpy(event->tid, tid, kYixIdLength);
  event->code = static_cast<int32_t>(transaction.getStatus());
  if (atOnce) {
    if (storage->write(sync_->hpyl, copy.get(), &sync_->sync) != 0) {
      storage->rollback(sync_->hpyl, &sync_->sync);
      return fail(kWorkQueueFailed, -1);
    }
    copy.reset();
  } else {
    keepMessage(*event, std::move(copy));
  }
  appendWip(std::move(event));
  const uint32_t was = transaction.getStatus();
  const bool unchanged = was == yixXactRequest || was == yixXactReqResp;
  const uint32_t next = unchanged ? was : was == yixXactResponse ? yixXactReqResp : yixXactRequest;
  if (created) {
    // Stored as it was made, with the others created meanwhile.
    if (int rc = storeCreated()) return rc;
  } else if (unchanged) {
    // Nothing to change; a message written now is kept all the same. The
    // record was taken for update: committed without it, the unit would
    // take the transaction out of the work queue.
    if (atOnce && (storage->write(sync_->hpyl, &read, &sync_->sync) != 0 ||
                   storage->commit(sync_->hpyl, &sync_->sync) != 0)) {
      storage->rollback(sync_->hpyl, &sync_->sync);
      return fail(kWorkQueueFailed, stop());
    }
  } else if (was == yixXactInit && !atOnce) {
    // Held in memory until the commit, with the request.
  } else if (int rc = atOnce ? updateStatus(transaction, next) : storeStatus(tid, next)) {
    return rc;
  }
  status.status = next;
  return 0;
}

int yixShell::setUserData(unsigned char tid[24], unsigned int length, void* data, bool inMemory,
                          unsigned long id) {
  if (int rc = extendedCheck()) return rc;
  if (int rc = modeCheck()) return rc;
  if (id <= kLastFrameworkKind || (length > 0 && !data)) return fail(kBadArgument, -1);
  YIXFWK_TRACE("setUserData", "user data ID [%lu]", id);
  sync_->error = kInProgress;
  yixTransaction transaction(tid);
  if (int rc = peekTransaction(transaction)) return rc;
  dropMemoryData(tid, static_cast<uint32_t>(id));
  if (!inMemory) {
    const UserData record{tid, id, data, length};
    return commitUserData(stageUserData(transaction, tid, {&record}));
  }
  statusEventFor(tid, 0, transaction.getDirection(), transaction.getStatus());
  auto event = std::make_unique<yixUserDataEvent>();
  event->type = YIX_USER_DATA;
  event->origin = sync_->identity();
  std::memcpy(event->tid, tid, kYixIdLength);
  event->tag = static_cast<uint32_t>(id);
  event->length = length;
  event->data = new uint8_t[length > 0 ? length : 1];
  if (length > 0) std::memcpy(event->data, data, length);
  appendWip(std::move(event));
  return 0;
}

int yixShell::groupUserData(const UserData* records, size_t count, UserDataGroups* byTid,
                            std::vector<std::unique_ptr<yixTransaction>>* peeked) {
  if (int rc = extendedCheck()) return rc;
  if (int rc = modeCheck()) return rc;
  if (count > 0 && !records) return fail(kBadArgument, -1);
  // The records by transaction, in the order each TID first appears.
  for (size_t i = 0; i < count; ++i) {
    const UserData& record = records[i];
    if (!record.tid || record.id <= kLastFrameworkKind || (record.length > 0 && !record.data))
      return fail(kBadArgument, -1);
    auto same = std::find_if(byTid->begin(), byTid->end(), [&](const auto& group) {
      return std::memcmp(group.front()->tid, record.tid, kYixIdLength) == 0;
    });
    if (same == byTid->end()) {
      byTid->push_back({&record});
      continue;
    }
    for (const UserData* earlier : *same)
      if (earlier->id == record.id) return fail(kBadArgument, -1);
    same->push_back(&record);
  }
  sync_->error = kInProgress;
  // Every transaction is looked up before anything is staged, so that a
  // TID the work queue does not hold leaves the unit as it was.
  peeked->reserve(byTid->size());
  for (const auto& group : *byTid) {
    peeked->push_back(std::make_unique<yixTransaction>(group.front()->tid));
    if (int rc = peekTransaction(*peeked->back())) return rc;
  }
  return 0;
}

int yixShell::setUserDataTogether(const UserData* records, size_t count) {
  UserDataGroups byTid;
  std::vector<std::unique_ptr<yixTransaction>> peeked;
  if (int rc = groupUserData(records, count, &byTid, &peeked)) return rc;
  return commitUserData(stageGroups(byTid, peeked));
}

int yixShell::stageGroups(const UserDataGroups& byTid,
                          const std::vector<std::unique_ptr<yixTransaction>>& peeked) {
  int rc = 0;
  for (size_t i = 0; i < byTid.size() && rc == 0; ++i) {
    unsigned char tid[kYixIdLength];
    std::memcpy(tid, byTid[i].front()->tid, sizeof tid);
    for (const UserData* record : byTid[i]) {
      YIXFWK_TRACE("setUserDataTogether", "user data ID [%lu]", record->id);
      dropMemoryData(tid, static_cast<uint32_t>(record->id));
    }
    rc = stageUserData(*peeked[i], tid, byTid[i]);
  }
  return rc;
}

int yixShell::peekTransaction(yixTransaction& transaction) {
  const int read = sync_->storage->peek_first(sync_->hpyl, &transaction, kBoth);
  if (read == 0) return 0;
  if (read == YIX_NOTHING) return fail(kTidNotStored, -1);
  return fail(kWorkQueueFailed, stop());
}

int yixShell::stageUserData(const yixTransaction& peeked, unsigned char tid[24],
                            const std::vector<const UserData*>& records) {
  std::vector<const UserData*> added;
  for (const UserData* record : records) {
    if (!knowsUserData(peeked, record->id)) {
      added.push_back(record);
    } else if (int rc = replaceUserData(tid, *record)) {
      return rc;
    }
  }
  return added.empty() ? 0 : addUserData(tid, added);
}

bool yixShell::knowsUserData(const yixTransaction& transaction, unsigned long id) {
  const uint32_t* ids = nullptr;
  const uint32_t count = transaction.getUserData(&ids);
  return std::find(ids, ids + count, static_cast<uint32_t>(id)) != ids + count;
}

int yixShell::replaceUserData(unsigned char tid[24], const UserData& data) {
  // The transaction already names this record: only the record changes.
  auto* storage = sync_->storage.get();
  yixPlugInData record(tid, static_cast<uint32_t>(data.id));
  const int rc = storage->read(true, sync_->hpyl, &record, kBoth, &sync_->sync);
  return writeUserData(record, data, rc);
}

int yixShell::addUserData(unsigned char tid[24], const std::vector<const UserData*>& records) {
  // The transaction is taken to add the ids to its list; taken, its list is
  // the one that counts, and it goes back in either way.
  auto* storage = sync_->storage.get();
  yixTransaction transaction(tid);
  const int read = storage->read(true, sync_->hpyl, &transaction, kBoth, &sync_->sync);
  if (read != 0) {
    storage->rollback(sync_->hpyl, &sync_->sync);
    if (read == YIX_NOTHING) return fail(kTidNotStored, -1);
    return fail(kWorkQueueFailed, stop());
  }
  const uint32_t* ids = nullptr;
  const uint32_t count = transaction.getUserData(&ids);
  std::vector<uint32_t> known(ids, ids + count);
  for (const UserData* data : records) {
    const bool isNew = !knowsUserData(transaction, data->id);
    yixPlugInData record(tid, static_cast<uint32_t>(data->id));
    const int rc = isNew ? 0 : storage->read(true, sync_->hpyl, &record, kBoth, &sync_->sync);
    if (int written = writeUserData(record, *data, rc)) return written;
    if (isNew) known.push_back(static_cast<uint32_t>(data->id));
  }
  int rc = transaction.setUserData(static_cast<uint32_t>(known.size()), known.data());
  // The list names the new records: it waits for the disk unless they all
  // leave their flush to a later commit.
  const bool later = std::all_of(records.begin(), records.end(), [](const UserData* data) {
    return data->flush == yixFlush::Later;
  });
  if (rc == 0)
    rc = storage->write(sync_->hpyl, &transaction, &sync_->sync,
                        later ? yixFlush::Later : yixFlush::Wait);
  if (rc != 0) sync_->error = kWorkQueueFailed;
  return rc;
}

int yixShell::writeUserData(yixPlugInData& record, const UserData& data, int rc) {
  auto* storage = sync_->storage.get();
  if (rc == 0)
    rc = data.bytes ? record.takeUserData(std::move(*data.bytes))
                    : record.setUserData(data.length, data.data);
  if (rc == 0) rc = storage->write(sync_->hpyl, &record, &sync_->sync, data.flush);
  if (rc != 0) sync_->error = kWorkQueueFailed;
  return rc;
}

int yixShell::commitUserData(int rc) {
  auto* storage = sync_->storage.get();
  if (rc == 0) {
    rc = storage->commit(sync_->hpyl, &sync_->sync);
    if (rc != 0) sync_->error = kWorkQueueFailed;
  }
  if (rc != 0) storage->rollback(sync_->hpyl, &sync_->sync);
  return rc;
}

void yixShell::dropMemoryData(const unsigned char* tid, uint32_t id) {
  std::lock_guard<std::mutex> lock(sync_->wipMutex);
  auto& wip = sync_->wip;
  for (auto it = wip.begin(); it != wip.end(); ++it) {
    auto* data = (*it)->type == YIX_USER_DATA ? static_cast<yixUserDataEvent*>(it->get()) : nullptr;
    if (data && data->tag == id && std::memcmp(data->tid, tid, kYixIdLength) == 0) {
      wip.erase(it);
      return;
    }
  }
}

int yixShell::getUserData(unsigned char tid[24], unsigned int* length, void* buffer,
                          unsigned long id) {
  if (int rc = extendedCheck()) return rc;
  if (int rc = modeCheck()) return rc;
  sync_->error = kInProgress;
  if (id <= kLastFrameworkKind || !length) return fail(kBadArgument, -1);
  // What is kept in memory wins over the stored record. Either is copied
  // once, straight into the caller's buffer.
  {
    std::lock_guard<std::mutex> lock(sync_->wipMutex);
    for (auto& entry : sync_->wip) {
      if (entry->type != YIX_USER_DATA || std::memcmp(entry->tid, tid, kYixIdLength) != 0) continue;
      auto& data = static_cast<yixUserDataEvent&>(*entry);
      if (data.tag != id) continue;
      return giveUserData(data.data, data.length, length, buffer);
    }
  }
  auto* storage = sync_->storage.get();
  yixTransaction transaction(tid);
  const int read = storage->peek_first(sync_->hpyl, &transaction, kBoth);
  if (read == YIX_NOTHING) return fail(kTidNotStored, -1);
  if (read != 0) return fail(kWorkQueueFailed, stop());
  const uint32_t* ids = nullptr;
  const uint32_t count = transaction.getUserData(&ids);
  if (std::find(ids, ids + count, id) == ids + count) return fail(kBadArgument, -1);
  yixPlugInData record(tid, static_cast<uint32_t>(id));
  const int found = storage->peek_first(sync_->hpyl, &record, kBoth);
  // The purge of a completed transaction may take it between the two
  // looks: gone by now, it is answered as if gone before the first.
  if (found == YIX_NOTHING && storage->peek_first(sync_->hpyl, &transaction, kBoth) == YIX_NOTHING)
    return fail(kTidNotStored, -1);
  if (found != 0) return fail(kWorkQueueFailed, stop());
  return giveUserData(record.getUserData(), record.getUserDataLength(), length, buffer);
}

int yixShell::giveUserData(const uint8_t* data, size_t size, unsigned int* length, void* buffer) {
  const unsigned int room = *length;
  *length = static_cast<unsigned int>(size);
  if (room < size || (size > 0 && !buffer)) return fail(kBadArgument, -1);
  if (size > 0) std::memcpy(buffer, data, size);
  return 0;
}
