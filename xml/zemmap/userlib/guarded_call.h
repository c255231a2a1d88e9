// Calls into a user function library: its code may be C++ that lets an
// exception out, which must neither end the process nor unwind the engine.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

// Runs call; on an exception sets thrown to its text and returns false.
template <typename Call>
bool zemUfGuardedCall(Call call, int32_t& result, std::string& thrown) {
  try {
    result = call();
    return true;
  } catch (const std::exception& error) {
    thrown = std::string(": ") + error.what();
  } catch (...) {
    thrown = " of unknown type";
  }
  return false;
}
