// The date-time patterns a thread has compiled, kept by their text and
// cut-off year, so that each field of a record does not compile its
// pattern again. A pattern depends on nothing else.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "zempatt/datetime_format.h"

// The compiled pattern, or null when the pattern is refused.
std::shared_ptr<const ZemDateTimeFormat> zemCompiledDateTimePattern(const std::u16string& pattern,
                                                                    int32_t cutOffYear);
