// Expanding a message text with its inserts into a caller's buffer.
#pragma once

#include <cstdint>

namespace yixerf {

// How an insert that is null is written: as "(null)", or left as the "%"
// and digit of the text (an event of fewer inserts than its text names).
enum class NullInsert { kAsText, kKeepMarker };

void expandText(const char* text, const char* const inserts[4], NullInsert nulls, char* buffer,
                uint32_t length);

}  // namespace yixerf
