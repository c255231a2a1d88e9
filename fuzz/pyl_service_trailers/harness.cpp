// A received block of service trailers: the check of its last header, the
// ordered walk for two exits' trailers, the check of the part walked, and
// the walk that stores persistent trailers in the theme.
#include <cstddef>
#include <cstdint>

#include "pyl_support/fuzz_connection.h"
#include "trailers/service_trailers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const HPYL handle = pyl::fuzz::serverConnection();
  pyl::fuzz::InputTheme theme(handle);
  const PylServiceTrailerLengths lengths{0, static_cast<uint32_t>(size)};
  PylTrailerArea area{};
  if (!pylServiceParseTrailerBuffer(handle, reinterpret_cast<const char*>(data), &lengths, &area) ||
      !area.start)
    return 0;
  char* const end = area.start + area.length;
  char* position = end;
  char* processed = end;
  for (uint32_t method : {11u, 12u}) {
    PylTrailerMatch match{};
    const char* found = nullptr;
    if (!pylFindNxtTrailerOnRec(handle, &area, &theme.block(), method, &position, &processed, 0x200,
                                &match, &found))
      break;
    PylTrailerMatch earlier{};
    pylFindAndValUnOrderedTrailer(handle, method, end, position, &earlier);
  }
  // The walk above localised headers in the thread's copy: read it afresh.
  if (pylServiceParseTrailerBuffer(handle, reinterpret_cast<const char*>(data), &lengths, &area))
    pylParseIncomServTrls(handle, &area, theme.handle());
  return 0;
}
