/*
 * Supplies one shared, read-only error profile that asks for every exception part.
 */
#include "exceptions/error_profile.h"

namespace pyl {

namespace {

constexpr uint32_t kEveryBit = 0xFFFFFFFF;

PYLERRPROFILE makeBuiltInProfile() {
  PYLERRPROFILE profile{};
  profile.Version = PYLERRPROFILE_VERSION_1;
  profile.ActionFlags = 0;
  profile.VelaConfigFlags = kEveryBit;
  profile.SystemConfigFlags = kEveryBit;
  profile.ErrorFlags = kEveryBit;
  profile.TimeFlags = kEveryBit;
  profile.MessageFlags = kEveryBit;
  profile.MaxMsg = -1;
  return profile;
}

}  // namespace

const PYLERRPROFILE& builtInErrorProfile() {
  // Built on the first call, which C++ makes thread-safe; the reference stays valid until the
  // program ends.
  static const PYLERRPROFILE profile = makeBuiltInProfile();
  return profile;
}

}  // namespace pyl
