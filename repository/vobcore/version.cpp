/*
 * Turns version text into a number and back, and hands out shared constants for three known
 * versions.
 */
#include "vobcore/version.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "vobutil/text_conversion.h"

namespace {
constexpr int kCurrent = 320;
}

VobVersion::VobVersion(const std::u16string& text) {
  init(vobToMbcs(text.c_str(), static_cast<uint32_t>(text.size()), false).c_str());
}

void VobVersion::init(const char* text) {
  // strtol sets errno only on failure, so an older ERANGE would otherwise look like an overflow.
  errno = 0;
  const long value = text ? std::strtol(text, nullptr, 10) : 0;
  const bool outOfRange = errno == ERANGE || value > INT_MAX || value < INT_MIN;
  // "310x" gives 310; null, "abc", "0" and numbers beyond int give 320.
  m_code = value == 0 || outOfRange ? kCurrent : static_cast<int>(value);
}

std::u16string VobVersion::toString() const { return vobToUString(m_code); }

const VobVersion& VobVersion::v300() {
  static const VobVersion version(300);
  return version;
}
const VobVersion& VobVersion::v310() {
  static const VobVersion version(310);
  return version;
}
const VobVersion& VobVersion::v320() {
  static const VobVersion version(320);
  return version;
}
