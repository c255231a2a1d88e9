// The lock table. Mutexes are never really destroyed: a thread may still
// wait on one while the last directory interface goes away.
#include "pylldci/flat_file/pyl_lock.h"

#include <array>
#include <atomic>
#include <mutex>

namespace {

constexpr int32_t kMutexCount = 4;

struct LockTable {
  std::array<std::recursive_mutex, kMutexCount> mutexes;
  std::array<std::atomic<bool>, kMutexCount> made{};
};

LockTable& table() {
  static LockTable* t = new LockTable;  // lives for the process
  return *t;
}

bool inRange(int32_t index) { return index >= 0 && index < kMutexCount; }

}  // namespace

pylLock::pylLock(int32_t index) : index_(inRange(index) ? index : 0) {
  table().mutexes[index_].lock();
}

pylLock::~pylLock() { table().mutexes[index_].unlock(); }

int32_t pylLock::makeMutex(int32_t index) {
  if (inRange(index)) table().made[index] = true;
  return 0;
}

int32_t pylLock::destroyMutex(int32_t index) {
  if (!inRange(index)) return -1;
  table().made[index] = false;
  return 0;
}

bool pylLock::isMade(int32_t index) { return inRange(index) && table().made[index]; }
