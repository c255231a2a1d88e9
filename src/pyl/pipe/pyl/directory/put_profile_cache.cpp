// The put-profile cache of a connection.
#include "directory/put_profile_cache.h"

#include <cstring>

#include "core/zero_fill.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

// Must name the same slot as the walk in pylPutProfileLookUp, or the stamp would belong to another
// exit than the one asked first.
constexpr DirectoryWalk kPutProfileWalk{PYLXDIR_PUT_PROFILE, PYLRC_UNKNOWN_PUTPROFILE};

bool fitsName(const char* name) {
  // Looking one character past the limit tells a name that just fits from a longer one.
  return name && strnlen(name, PYL_TEXT_FIELD + 1) <= PYL_TEXT_FIELD;
}

}  // namespace

std::optional<DirectoryStamp> putProfileStamp(PylConnection& connection) {
  return directoryStamp(connection, kPutProfileWalk);
}

bool takeKeptPutProfile(const PylConnection& connection, const DirectoryStamp& stamp,
                        const char* name, PYLPUTPROFILE& profile) {
  const PylPutProfileCache& cache = connection.directory.putProfile;
  // fitsName comes before strcmp, which must not get a null name.
  if (!cache.filled || !stillHolds(connection, cache.stamp, stamp) || !fitsName(name) ||
      std::strcmp(cache.name, name) != 0)
    return false;
  copyRecord(profile, cache.profile);
  return true;
}

void keepPutProfile(PylConnection& connection, const DirectoryStamp& stamp,
                    const PylExitNode* answeredBy, const char* name, const PYLPUTPROFILE& profile) {
  PylPutProfileCache& cache = connection.directory.putProfile;
  // Emptied first and marked filled last, so an early return leaves no old profile behind.
  cache.filled = 0;
  // If a later exit answered, the first exit's stamp says nothing about the profile's source.
  if (answeredBy != stamp.exit || !fitsName(name)) return;
  cache.stamp = keptStamp(connection, stamp);
  std::memset(cache.name, 0, sizeof cache.name);
  std::memcpy(cache.name, name, std::strlen(name));
  cache.profile = profile;
  cache.filled = 1;
}

}  // namespace pyl
