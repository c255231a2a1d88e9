// The text the core records for an error an inline service hands it.
#pragma once

#include <string>

// The return code's name, a newline and the detail. The core keeps only
// the start of a text longer than its error data holds; such a detail has
// its lines that say where the record went wrong (the action path and the
// raw format position) put first, so that the cut takes the end of what
// went wrong and the lines naming the format and definition instead.
std::string zemIlsErrorText(const char* codeName, const std::string& detail);
