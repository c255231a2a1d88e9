#include "records/theme_sections.h"

#include "records/byte_cursor.h"

namespace yixfwk {
namespace {

constexpr size_t kHeaderSize = 16;

// Calls visit for each counted section until it returns true; false when a
// header or its data runs past the bytes.
template <typename Visit>
bool walkSections(const uint8_t* bytes, size_t size, Visit visit) {
  if (size == 0) return true;
  ByteReader in(bytes, size);
  uint32_t signature, version, count, total;
  if (!in.readWord(signature) || !in.readWord(version) || !in.readWord(count) ||
      !in.readWord(total))
    return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t type, length;
    if (!in.readWord(signature) || !in.readWord(version) || !in.readWord(type) ||
        !in.readWord(length))
      return false;
    const uint64_t padded = (uint64_t{length} + 3) & ~uint64_t{3};
    if (padded > in.remaining()) return false;
    const uint8_t* data = bytes + (size - in.remaining());
    ByteReader skipped(nullptr, 0);
    in.split(static_cast<size_t>(padded), skipped);
    if (visit(ThemeSection{type, data, length})) return true;
  }
  return true;
}

}  // namespace

bool themeIsWellFormed(const uint8_t* bytes, size_t size) {
  if (size > 0 && size < kHeaderSize) return false;
  return walkSections(bytes, size, [](const ThemeSection&) { return false; });
}

std::optional<ThemeSection> findThemeSection(const uint8_t* bytes, size_t size, uint32_t type) {
  std::optional<ThemeSection> found;
  walkSections(bytes, size, [&](const ThemeSection& section) {
    if (section.type != type) return false;
    found = section;
    return true;
  });
  return found;
}

}  // namespace yixfwk
