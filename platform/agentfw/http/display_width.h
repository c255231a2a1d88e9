// How many terminal columns a text of the plain views takes.
#pragma once

#include <cstddef>
#include <string_view>

namespace agentfw {

// The columns valid UTF-8 text takes on a terminal: one for each
// character, two for the wide East Asian ones, none for combining marks
// and zero-width characters. A stray byte counts as one.
size_t displayWidth(std::string_view text);

}  // namespace agentfw
