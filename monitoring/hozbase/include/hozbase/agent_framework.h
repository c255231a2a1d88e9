// The one call of the outside agent framework that the channel makes: the
// copy of a blank-padded field without its trailing blanks.
#pragma once

namespace hoz {

// destination holds width + 1 bytes: the text up to its last non-blank
// character (at most width, stopping at a NUL) and a NUL.
void AVO_CopyUnpad(char* destination, const char* source, int width);

}  // namespace hoz
