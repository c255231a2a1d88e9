// The COM registration store's reader on arbitrary bytes: it never reads
// past its input, and whatever it accepts writes back to text that reads
// back whole to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "com/registration_store.h"

namespace {

// Parses the input, formats the accepted store, parses that text again and aborts unless both
// stores match. Entries are compared by position, so a changed order counts as a difference just
// as a changed field does.
bool sameStores(const com::store::Store& a, const com::store::Store& b) {
  // Equal sizes come first because the loops below index b by a's counts.
  if (a.progIds.size() != b.progIds.size() || a.classes.size() != b.classes.size() ||
      a.typeLibraries.size() != b.typeLibraries.size())
    return false;
  for (size_t i = 0; i < a.progIds.size(); ++i)
    if (a.progIds[i].progId != b.progIds[i].progId || !(a.progIds[i].clsid == b.progIds[i].clsid) ||
        a.progIds[i].curVer != b.progIds[i].curVer)
      return false;
  for (size_t i = 0; i < a.classes.size(); ++i)
    if (!(a.classes[i].clsid == b.classes[i].clsid) || a.classes[i].server != b.classes[i].server ||
        a.classes[i].progId != b.classes[i].progId ||
        a.classes[i].description != b.classes[i].description)
      return false;
  for (size_t i = 0; i < a.typeLibraries.size(); ++i)
    if (!(a.typeLibraries[i].libid == b.typeLibraries[i].libid) ||
        a.typeLibraries[i].major != b.typeLibraries[i].major ||
        a.typeLibraries[i].name != b.typeLibraries[i].name)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  com::store::Store store;
  std::string error;
  // Refused input is an ordinary outcome, not a finding; only accepted stores go on to the round
  // trip.
  if (!com::store::parseStore(text, &store, &error)) return 0;
  com::store::Store again;
  std::vector<std::string> skipped;
  // A true result is not enough here: an entry reported in skipped also aborts, since text from
  // formatStore must read back whole.
  if (!com::store::parseStore(com::store::formatStore(store), &again, &error, &skipped) ||
      !skipped.empty())
    std::abort();
  if (!sameStores(store, again)) std::abort();
  return 0;
}
