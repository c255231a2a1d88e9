// The file-store connection of a DConnection, held under the connection's
// lock for the whole forwarded call: a disconnect from another thread
// cannot free the store connection in the middle of it.
#pragma once

#include <mutex>

#include "ds_ldap.h"
#include "file_store/connection.h"

class ForwardedStore {
 public:
  // Takes the lock and keeps it while the record is a file store.
  ForwardedStore(std::recursive_mutex& lock, DS_LDAP* const& record) : guard_(lock) {
    if (record != nullptr && record->kind == DS_KIND_FILE)
      store_ = static_cast<FFConnection*>(record->handle);
    else
      guard_.unlock();
  }
  ForwardedStore(const ForwardedStore&) = delete;
  ForwardedStore& operator=(const ForwardedStore&) = delete;

  explicit operator bool() const { return store_ != nullptr; }
  FFConnection* operator->() const { return store_; }

 private:
  std::unique_lock<std::recursive_mutex> guard_;
  FFConnection* store_ = nullptr;
};
