// A keyed list of 32-bit values with a browse cursor, shared between
// threads under its lock: a browse holds the lock from startBrowse to
// endBrowse.
#pragma once

#include <cstdint>
#include <list>

#include "wub_base.h"

class WUB_Chain : public virtual WUB_Base {
 public:
  WUB_Chain() = default;

  // 0 when added at the end or already there; 1 without memory.
  WUB_Status add(uint32_t key);
  // 0 when present, 94 when not.
  WUB_Status find(uint32_t key);
  // Key 0 removes the first element; 94 when there is none to remove.
  WUB_Status remove(uint32_t key);

  WUB_Status startBrowse();
  // The next key (the first after startBrowse or browseRemove), 0 at the end.
  uint32_t browseNext();
  // Removes the element under the cursor; the next browseNext starts over.
  WUB_Status browseRemove();
  WUB_Status endBrowse();

 private:
  std::list<uint32_t> keys_;
  std::list<uint32_t>::iterator cursor_;
  bool atStart_ = true;
};
