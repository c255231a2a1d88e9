// Tag arithmetic of the in-flight model. A tag is numbers joined by "."
// (the message number, then a hop and branch pair per level);
// "CLOSETHEME" may stand for a number and counts as 10000.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hoz {

inline constexpr uint32_t kCloseThemeNumber = 10000;

// The number before the first "."; a tag without "." becomes "0.1" in
// the buffer (of `size` bytes) and gives 0.
uint32_t TagFirstNumber(char* tag, size_t size);
// The same number, the tag left as it is (0 without a ".").
uint32_t TagFirstNumberOf(const char* tag, size_t size);
// The number after the last "." (the whole text without one); 0 for a
// text of fewer than 2 characters.
uint32_t TagLastNumber(std::string_view text);
// The tag without its last "." and what follows; empty when it has no
// "." beyond its first character.
// A view into `tag`, as the prefix below is into `name`.
std::string_view BranchName(std::string_view tag);
// The name up to its (2 level + 1)-th "."; the whole name with fewer.
std::string_view LevelPrefix(std::string_view name, int level);
// 1 when event tag lies after the hop at which branch left its parent.
int TagForksBefore(std::string_view branch, std::string_view tag);

}  // namespace hoz
