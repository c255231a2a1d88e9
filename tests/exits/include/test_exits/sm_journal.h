// What a journalling system-management exit shares with its test: a
// callback that sees every report with its record, so that exits of
// several levels write into one ordered journal, and the answers the exits
// give. The exit hands it over through the handle context word of its
// control block.
#pragma once

#include <cstdint>

#include "pyl/pyl_ete_exit.h"

namespace test_exits {

struct SmJournal {
  // Called for every report slot (2 to 8) with the connection the exit
  // serves, the record and, for the in-flight slot, the workflow; may be
  // null.
  void (*record)(void* context, HPYL connection, int32_t method, uint32_t level, uint32_t slot,
                 const void* record, const void* workflow) = nullptr;
  void* context = nullptr;
  int32_t answer = 1;      // what the report slots answer
  uint32_t throwSlot = 0;  // a slot that throws instead; 0 for none
  uint32_t terminate = 0;  // what the termination slot writes
  // The status slot copies names, styles and performance type from here.
  bool fillStatus = false;
  PYLETESTATUS status{};
  // The tag slot answers with this tag and value.
  bool answerTag = false;
  char tag[PYL_NAME_FIELD] = {};
  uint32_t tagValue = 0;
  // Written into the origin words of the initialisation details (level 4
  // and above).
  uint32_t originWords[2] = {};
};

}  // namespace test_exits
