/*
 * Holds report records on the C heap, so each block comes from calloc and goes back through free.
 */
#include "core/ete_kept_records.h"

#include <cstdlib>

#include "core/ete_info.h"

namespace pyl {
namespace {

void freeKept(PylEteKeptRecord& kept) {
  std::free(kept.data);
  kept.data = nullptr;
  kept.size = 0;
}

}  // namespace

bool allocateKeptRecord(PylEteKeptRecord& kept, uint32_t size) {
  freeKept(kept);
  // Size 0 still asks for one byte, since calloc may answer 0 with null, which would read as
  // failure.
  kept.data = std::calloc(1, size ? size : 1);
  if (!kept.data) return false;
  kept.size = size;
  return true;
}

void releaseKeptRecords(PylEteConnection& ete) {
  for (PylEteKeptRecord& kept : ete.kept) freeKept(kept);
  std::free(ete.sentCode);
  std::free(ete.readCode);
  ete.sentCode = ete.readCode = nullptr;
}

}  // namespace pyl
