// The connection's lock, held for the whole of an operation, and the
// file-store connection when the record is one. Neither a disconnect nor a
// connect from another thread can free the store connection or change the
// record's kind between the check and the call.
#pragma once

#include <mutex>

#include "connection/ds_ldap.h"
#include "file_store/connection.h"

class ForwardedStore {
 public:
  ForwardedStore(std::recursive_mutex& lock, DS_LDAP* const& record) : guard_(lock) {
    if (record != nullptr && record->kind == DS_KIND_FILE)
      store_ = static_cast<FFConnection*>(record->handle);
  }
  ForwardedStore(const ForwardedStore&) = delete;
  ForwardedStore& operator=(const ForwardedStore&) = delete;

  explicit operator bool() const { return store_ != nullptr; }
  FFConnection* operator->() const { return store_; }

 private:
  std::unique_lock<std::recursive_mutex> guard_;
  FFConnection* store_ = nullptr;
};
