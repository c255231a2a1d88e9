// One numeric setting with its range, the number -1 stands for and its
// default: read from the environment at start and from this node's
// directory entry, with the same traces and the same error record.
#pragma once

#include <cstdint>

namespace juq {

struct SettingRule {
  const char* name;
  int32_t minimum;
  int32_t maximum;
  int32_t minusOne;      // what -1 stands for
  int32_t defaultValue;  // before scaling
  int32_t scale;         // the field holds value * scale (bytes of KB)
};

// The C library's reading of a number (leading blanks, a sign, digits up
// to the first other character, none gives 0), but a number beyond 32 bits
// is reported as out of range instead of wrapping.
bool CheckedAtoi(const char* text, int32_t* value);

// The setting of a present text: the default when it is empty (traced) or
// out of range (traced, and one 10079 record for the function); the number
// (-1 replaced) times the scale otherwise.
int32_t ReadRangedSetting(const SettingRule& rule, const char* text, const char* function,
                          const char* module);

}  // namespace juq
