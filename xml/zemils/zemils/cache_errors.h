// The errors of the decision cache: recorded ones (a missing map, content
// not recognised) and raised ones (several maps, a target entry missing).
// All are full errors of the conversion layer (110), type error.
#pragma once

#include <cstdint>
#include <string>

class ZemIlsHelper;

// Records a 20313 error through the helper.
void zemIlsRecordMapNotFound(const ZemIlsHelper& helper, const std::string& detail, uint32_t line,
                             const char* function);
// Traces the text and raises the error; nothing is stored for the key.
[[noreturn]] void zemIlsRaise(uint32_t returnCode, const std::string& detail, uint32_t line,
                              const char* function);
