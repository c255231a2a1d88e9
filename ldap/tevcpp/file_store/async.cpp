// The asynchronous forms of the file store: each runs its plain twin and
// queues a complete result under the next message id.
#include "file_store/connection.h"
#include "tevcpp/dexception.h"
#include "tevcpp/results.h"
#include "values/error_slot.h"
#include "values/tevcpp_objects.h"

int32_t FFConnection::queue(int type, DException** error, DException* localError, DEntry* entry,
                            SearchResults* results) {
  Results* queued = TevcppObjects::make<Results>();
  queued->setType(type);
  queued->setID(++lastMessageId);
  queued->setException(localError);
  queued->setReadResult(entry);
  queued->setSearchResult(results);
  pendingResults.push_back(queued);
  // The caller gets its own copy: the queued result keeps the original.
  ErrorSlot(error).put(localError != nullptr && error != nullptr ? localError->copy() : nullptr);
  return lastMessageId;
}

int32_t FFConnection::add_asyn(DEntry* entry, DException** error) {
  auto guard = lockStore();
  DException* failure = nullptr;
  add(entry, &failure);
  return queue(RES_ADD, error, failure);
}

int32_t FFConnection::modify_asyn(const char* dn, ModificationSet* set, DException** error) {
  auto guard = lockStore();
  DException* failure = nullptr;
  modify(dn, set, &failure);
  return queue(RES_MODIFY, error, failure);
}

int32_t FFConnection::modify_asyn(const char* dn, Modification* modification, DException** error) {
  auto guard = lockStore();
  DException* failure = nullptr;
  modify(dn, modification, &failure);
  return queue(RES_MODIFY, error, failure);
}

int32_t FFConnection::remove_asyn(const char* dn, DException** error) {
  auto guard = lockStore();
  DException* failure = nullptr;
  remove(dn, &failure);
  return queue(RES_REMOVE, error, failure);
}

int32_t FFConnection::rename_asyn(const char* dn, const char* newRdn, const char* newParent,
                                  bool deleteOldRdn, DException** error) {
  auto guard = lockStore();
  DException* failure = nullptr;
  rename(dn, newRdn, newParent, deleteOldRdn, &failure);
  return queue(RES_RENAME, error, failure);
}

int32_t FFConnection::read_asyn(const char* dn, DList* attributeNames, DException** error) {
  auto guard = lockStore();
  DException* failure = nullptr;
  DEntry* entry = read(dn, attributeNames, &failure);
  return queue(RES_READ, error, failure, entry);
}

int32_t FFConnection::search_asyn(const char* base, int32_t scope, const char* filter,
                                  DList* attributeNames, bool namesOnly,
                                  SearchConstraints* constraints, DException** error) {
  auto guard = lockStore();
  DException* failure = nullptr;
  SearchResults* results =
      search(base, scope, filter, attributeNames, namesOnly, constraints, &failure);
  return queue(RES_SEARCH, error, failure, nullptr, results);
}

int32_t FFConnection::authenticate_asyn(const char* dn, const char* password, DException** error) {
  auto guard = lockStore();
  DException* failure = nullptr;
  authenticate(dn, password, &failure);
  return queue(RES_AUTHENTICATE, error, failure);
}

Results* FFConnection::getResult(int32_t messageId, int32_t /*milliseconds*/) {
  auto guard = lockStore();
  // 0 takes the oldest, and so does -1, the server's "any answer": a
  // caller that polls for any answer gets it from either kind of store.
  const bool any = messageId == 0 || messageId == -1;
  for (auto it = pendingResults.begin(); it != pendingResults.end(); ++it) {
    if (!any && (*it)->getID() != messageId) continue;
    Results* found = *it;
    pendingResults.erase(it);
    return found;
  }
  return nullptr;
}
