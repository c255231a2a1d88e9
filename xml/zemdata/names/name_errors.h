// The raise point of the names unit: errors of the core layer.
#pragma once
#include <cstdint>
#include <string>

[[noreturn]] void zemDcRaiseNameError(uint32_t code, const std::string& detail, int line,
                                      const char* function);
