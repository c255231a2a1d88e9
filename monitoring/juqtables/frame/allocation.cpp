#include "juqtables/allocation.h"

#include <atomic>

namespace juqtables {
namespace {

std::atomic<int> allowedAllocations{-1};

}  // namespace

void failAllocationsAfter(int successes) {
  allowedAllocations.store(successes < 0 ? -1 : successes);
}

bool allocationAllowed() {
  int left = allowedAllocations.load();
  while (left > 0 && !allowedAllocations.compare_exchange_weak(left, left - 1)) {
  }
  return left != 0;
}

}  // namespace juqtables
