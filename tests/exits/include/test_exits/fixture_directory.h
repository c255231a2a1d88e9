// What the fixture directory exit shares with its test: the calls it
// answered per slot and the faults the test asks it to show. The exit hands
// it over through the handle context word of its control block.
#pragma once

#include <cstdint>

namespace test_exits {

inline constexpr uint32_t kNoSlot = 0xFFFFFFFF;
// The word the fixture directory exit leaves in its control block at
// initialisation: the connection's exit word.
inline constexpr uint32_t kFixtureDirectoryWord = 0x46495844;

struct FixtureDirectoryControl {
  uint32_t calls[20] = {};
  // The next call of failSlot fails with failCode (recorded through the
  // core's error service); the next call of throwSlot throws.
  uint32_t failSlot = kNoSlot;
  uint32_t failCode = 0;
  uint32_t throwSlot = kNoSlot;
  // The service slot first answers "too small" asking for this many routes.
  uint32_t askForRoutes = 0;
  uint32_t modCount = 0;
  uint32_t directoryUserSeen = 0;  // a user id was given at initialisation
  char lastService[133] = {};
  char lastServiceQueue[133] = {};
  // The target and the check-output-list flag of the last format look-up.
  char lastFormatTarget[133] = {};
  uint32_t lastFormatCheck = 0;
};

}  // namespace test_exits
