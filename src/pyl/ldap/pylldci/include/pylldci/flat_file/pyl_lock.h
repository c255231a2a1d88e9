// The directory layer's lock table: four process-local recursive mutexes
// chosen by index, and a scoped lock over one of them.
//   0: a pylLock made without an index
//   1: the directory interfaces' shared state
//   2: the attribute tables of the entry types
//   3: the LDIF file connection and its flat-file store
// The mutexes themselves live for the whole process; "made" only records
// whether the table counts them as created.
#pragma once

#include <cstdint>

#include "pylldci_export.h"

class PYLLDCI_EXPORT pylLock {
 public:
  // Waits until the calling thread owns the mutex of index (0 for an index
  // outside 0 to 3). The owner may take it again.
  pylLock(int32_t index = 0);
  ~pylLock();
  pylLock(const pylLock&) = delete;
  pylLock& operator=(const pylLock&) = delete;

  // Marks the mutex of index 0 to 3 made; other indexes are ignored. Always 0.
  static int32_t makeMutex(int32_t index);
  // Clears the made mark of index 0 to 3 (0); -1 for any other index.
  static int32_t destroyMutex(int32_t index);
  // Whether the table counts the mutex of index as made.
  static bool isMade(int32_t index);

 private:
  int32_t index_;
};
