// Connecting the file store: the load of the file, and the save on
// disconnect.
#include "file_store/connection.h"

#include <cstdio>
#include <memory>

#include "connection/ldap_codes.h"
#include "dn/dn_util.h"
#include "file_store/ldif_reader.h"
#include "file_store/node.h"
#include "file_store/record.h"
#include "file_store/store.h"
#include "oslayer/clock.h"
#include "tevcpp/entry.h"
#include "tevcpp/results.h"
#include "values/error_slot.h"
#include "values/error_texts.h"
#include "values/tagged_memory.h"
#include "values/tevcpp_objects.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Tags default allocations "SHAR" while the tree is built.
class SharedAllocScope {
 public:
  SharedAllocScope() { sharedAllocMode.store(1); }
  ~SharedAllocScope() { sharedAllocMode.store(0); }
  SharedAllocScope(const SharedAllocScope&) = delete;
  SharedAllocScope& operator=(const SharedAllocScope&) = delete;
};

void warnDuplicate(const FFRecord& record) {
  std::fprintf(stderr, "WARNING: duplicate entry \"%s\"\n", record.dn());
}

int32_t ldapResultOf(const DException* error) { return error ? error->getLdapErrorCode() : 0; }

}  // namespace

FFConnection::FFConnection() : startTime(static_cast<std::time_t>(osl::wallClock().seconds)) {
  FFStore::instance();  // makes the store lock and its exit handler
}

FFConnection::~FFConnection() {
  auto guard = lockStore();
  if (dirty) FFStore::instance().save();
  FFStore::instance().releaseIfSaved();
  letGoOfTree();
  freeTagged(bindDn);
  freeTagged(bindPassword);
  clearPendingResults();
}

std::unique_lock<std::recursive_mutex> FFConnection::lockStore() const {
  return std::unique_lock<std::recursive_mutex>(FFStore::instance().mutex());
}

void FFConnection::clearPendingResults() {
  for (Results* results : pendingResults) TevcppObjects::destroy(results);
  pendingResults.clear();
}

FFNode* FFConnection::findEntryNode(std::string_view dn) const {
  FFNode* node = FFStore::instance().find(dn);
  return node != nullptr && node->hasEntry() ? node : nullptr;
}

void FFConnection::connect(const char* url, int32_t /*port*/, DException** error) {
  const ErrorSlot slot(error);
  slot.clear();
  if (authenticated) {
    DException* failure = nullptr;
    disconnect(&failure);
    if (failure != nullptr) {
      slot.put(failure);
      return;
    }
  }
  if (url == nullptr) {
    slot.failLdap(msg::kCanNotConnect, DEXC_CONNECT, LDAP_NO_SUCH_OBJECT);
    return;
  }
  auto guard = lockStore();
  FFStore& store = FFStore::instance();
  {
    SharedAllocScope shared;
    // A file changed by another process since the tree was read would be
    // served stale; a tree with changes not yet saved is kept instead.
    if (!store.loaded() || (!store.unsaved() && store.changedOnDisk())) {
      const std::string named = store.loaded() ? store.url() : std::string(url);
      loadFile(named.c_str(), error);
      store.noteLoaded();
    }
  }
  if (!store.loaded()) return;
  holdTree();
  modsCompleted = lastSeenMods = 0;
  authenticated = dirty = false;
}

void FFConnection::holdTree() {
  if (holdsTree) return;
  holdsTree = true;
  FFStore::instance().hold();
}

void FFConnection::letGoOfTree() {
  if (!holdsTree) return;
  holdsTree = false;
  FFStore::instance().letGo();
}

void FFConnection::loadFile(const char* url, DException** error) {
  const ErrorSlot slot(error);
  FFStore& store = FFStore::instance();
  store.beginLoad(url);
  const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(store.path().c_str(), "rb"));
  if (!in) {
    store.discard();
    slot.failLdap(msg::kCanNotConnect, DEXC_CONNECT, ds_classic_code(LDAP_SERVER_DOWN));
    return;
  }
  store.stampOpened(fileno(in.get()));
  std::deque<FFRecord> pending;
  LdifReader reader(in.get());
  LdifRecord parsed;
  ldapcore::LdifReadStatus status;
  while ((status = reader.nextRecord(parsed)) == ldapcore::LdifReadStatus::kRecord) {
    FFRecord record(normalDnText(parsed.dn.c_str()), parsed.attributes);
    DException* failure = nullptr;
    if (addRecord(record, &failure)) continue;
    const int32_t result = ldapResultOf(failure);
    if (result == LDAP_ALREADY_EXISTS) {
      warnDuplicate(record);
      TevcppObjects::destroy(failure);
    } else if (result == LDAP_NO_SUCH_OBJECT) {
      TevcppObjects::destroy(failure);
      pending.push_back(std::move(record));
    } else {
      store.discard();
      dirty = false;
      slot.put(failure);
      return;
    }
  }
  if (status != ldapcore::LdifReadStatus::kEnd) {
    // A line past the reader's bounds, or a failed read: the file is not
    // held in part.
    store.discard();
    dirty = false;
    slot.failLdap(msg::kCanNotConnect, DEXC_CONNECT, ds_classic_code(LDAP_SERVER_DOWN));
    return;
  }
  if (!addPendingEntries(pending, error)) {
    store.discard();
    dirty = false;
  }
}

int32_t FFConnection::prepareWrite() {
  FFStore& store = FFStore::instance();
  if (!store.loaded() || store.holdsWriteLock()) return 0;
  // A save would put a new file in the place of one the user made read-only.
  if (!store.writable()) return LDAP_INSUFFICIENT_ACCESS;
  if (!store.lockForWrite()) return LDAP_BUSY;
  if (!store.changedOnDisk()) return 0;
  // Nothing of this process is unsaved while it does not hold the lock.
  const std::string url = store.url();
  DException* failure = nullptr;
  {
    SharedAllocScope shared;
    loadFile(url.c_str(), &failure);
    store.noteLoaded();
  }
  dirty = false;
  const int32_t result = failure ? ds_classic_code(LDAP_SERVER_DOWN) : 0;
  if (failure != nullptr) TevcppObjects::destroy(failure);
  if (result != 0) store.releaseWriteLock();
  return result;
}

// Adds the entries that waited for their parents, in passes while a pass
// makes progress; false when some are left without a parent.
bool FFConnection::addPendingEntries(std::deque<FFRecord>& pending, DException** error) {
  bool progress = true;
  while (!pending.empty() && progress) {
    progress = false;
    for (auto it = pending.begin(); it != pending.end();) {
      DException* failure = nullptr;
      if (addRecord(*it, &failure)) {
        progress = true;
        it = pending.erase(it);
        continue;
      }
      const int32_t result = ldapResultOf(failure);
      TevcppObjects::destroy(failure);
      if (result != LDAP_ALREADY_EXISTS) {
        ++it;
        continue;
      }
      warnDuplicate(*it);
      it = pending.erase(it);
    }
  }
  if (pending.empty()) return true;
  std::fprintf(stderr, "ERROR: entry \"%s\" has no parent\n", pending.front().dn());
  if (error != nullptr) addRecord(pending.front(), error);
  pending.clear();
  return false;
}

void FFConnection::saveIfDirty(DException** error) {
  if (dirty && !FFStore::instance().save())
    ErrorSlot(error).failWith(msg::kCanNotDisconnect, DEXC_DISCONNECT, msg::kNoFlatFile,
                              FFStore::instance().saveFailure());
}

void FFConnection::disconnect(DException** error) {
  auto guard = lockStore();
  ++opsInitiated;
  --connections;
  ErrorSlot(error).clear();
  saveIfDirty(error);
  FFStore::instance().releaseIfSaved();
  letGoOfTree();
  clearPendingResults();
  authenticated = dirty = false;
  modsCompleted = lastSeenMods = 0;
}

void FFConnection::changed() {
  FFStore::instance().noteChange();
  dirty = true;
  ++modsCompleted;
}

int32_t FFConnection::isChanged() {
  auto guard = lockStore();
  if (modsCompleted == lastSeenMods) return 0;
  lastSeenMods = modsCompleted;
  return 1;
}

const char* FFConnection::getHost() const {
  auto guard = lockStore();
  return FFStore::instance().url();
}

void FFConnection::enableCache(int32_t, int32_t, DException** error) { ErrorSlot(error).clear(); }

void FFConnection::setTimeout(int32_t, DException** error) { ErrorSlot(error).clear(); }

char* FFConnection::getAuthenticationDN() const {
  auto guard = lockStore();
  return strdupTagged(bindDn);
}

char* FFConnection::getAuthenticationPassword() const {
  auto guard = lockStore();
  return strdupTagged(bindPassword);
}
