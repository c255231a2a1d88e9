// Copying caller and library texts into the fixed text members of the
// records: never more than the member holds, never half a UTF-8 character.
#pragma once

#include <cstddef>
#include <string_view>

namespace zemhf {

// The length of the longest prefix of text, at most limit bytes, that ends
// on a UTF-8 character boundary.
size_t cutLength(std::string_view text, size_t limit);

// Copies at most limit bytes of text (cut as above) into destination, which
// holds limit + 1 bytes; the rest is filled with NULs. Returns the bytes
// copied.
size_t copyCut(char* destination, size_t limit, std::string_view text);

}  // namespace zemhf
