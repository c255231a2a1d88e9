#include "entry/heap_growth.h"

#include <malloc.h>

namespace juq {

void SetHeapGrowth() {
  // The main arena grows with its top pad; other arenas page by page.
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_TOP_PAD, 1 << 20);
  // Below this much spare at its top the heap is not given back.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace juq
