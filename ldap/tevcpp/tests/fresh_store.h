// The file store's tree lives for the process once a file is loaded, so a
// test that loads a file of its own first lets go of whatever an earlier
// test left loaded, and lets go of its own when it ends.
#pragma once

#include <mutex>

#include "file_store/store.h"

inline void forgetFileStore() {
  std::lock_guard<std::recursive_mutex> guard(FFStore::instance().mutex());
  FFStore::instance().discard();
}
