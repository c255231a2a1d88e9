// The error of the code-page layer (VOBRC_NLS_ERROR).
#pragma once

#include <cstdint>
#include <string>

namespace vobutil {
[[noreturn]] void raiseNlsError(const char* function, uint32_t line, const std::string& message);
}
