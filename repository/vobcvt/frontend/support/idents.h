// The identifier table: one number per distinct spelling, handed out in
// ascending order, so that words entered first (the keywords) get the
// lowest numbers.
#pragma once

#include <cstddef>
#include <string_view>

#include "support/position.h"

namespace vobcbl {

// Empties the table; afterwards only no_ident (the empty spelling) exists.
void begin_idents();
// The number of the exact spelling, made when new. A spelling longer than
// kMaxIdentLength is cut there (texts of the string memory have the same limit).
tIdent make_ident(std::string_view text);
// The spelling of an identifier; an unknown number gives the empty text.
std::string_view ident_text(tIdent id);
// The highest number given out so far.
tIdent last_ident();

constexpr std::size_t kMaxIdentLength = 65535;

}  // namespace vobcbl
