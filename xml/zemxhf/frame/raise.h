// Raising the server's own repository errors (operation ZEMOP_HFAPI).
#pragma once

#include <cstdint>

namespace zemxhf {

[[noreturn]] void raise(uint32_t code, const char* text, const char* function, int line);

}  // namespace zemxhf
