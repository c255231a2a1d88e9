// Checks the exported calls share: each records its error (operation type 0,
// the return code as reason, error type API) and returns false.
#pragma once

#include <cstdint>
#include <string_view>

#include "pyl/pyl.h"

namespace pyl {

// Records a refused argument of an export at the position with the text,
// under the caller's file and line so the error names the check that failed.
bool refuseArgument(uint32_t returnCode, int32_t position, const char* text,
                    uint32_t errorType = 8 /* PYLETYPE_API */, const char* file = __builtin_FILE(),
                    int line = __builtin_LINE());

// The n-th "@"-separated field of a route name (from 0), or with rest set
// everything after the n-th "@"; empty when the name has too few fields.
std::string_view routeField(const char* route, size_t size, int n, bool rest = false);

// An inline-service data handle of the calling thread (0 passes).
bool ilsHandleValid(HPYLILS handle);

// Brings the format number and the format name of a message (version 2 or
// 3) into step: a number names the format "pylMsg" and eight digits, such a
// name with eight digits gives the number.
void keepFormatInStep(PYLMSG& message);

// Cuts the blanks at the end of a text field.
void trimTrailingBlanks(char* field, size_t size);

}  // namespace pyl
