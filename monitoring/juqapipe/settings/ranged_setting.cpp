#include "settings/ranged_setting.h"

#include <cctype>
#include <cstdint>

#include "hozbase/hoz_error.h"
#include "hozbase/trace_note.h"
#include "oslayer/ascii_text.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {

bool CheckedAtoi(const char* text, int32_t* value) {
  while (osl::isAsciiSpace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t number = 0;
  for (; osl::isAsciiDigit(static_cast<unsigned char>(*text)); ++text) {
    number = number * 10 + (*text - '0');
    if (number > INT64_C(2147483648)) return false;
  }
  if (negative) number = -number;
  if (number > INT32_MAX || number < INT32_MIN) return false;
  *value = static_cast<int32_t>(number);
  return true;
}

int32_t ReadRangedSetting(const SettingRule& rule, const char* text, const char* function,
                          const char* module) {
  const int32_t fallback = rule.defaultValue * rule.scale;
  if (text == nullptr || *text == '\0') {
    HOZ_NOTE("%s Def Value = %d", rule.name, rule.defaultValue);
    HOZ_NOTE("No value so defaulting");
    return fallback;
  }
  HOZ_NOTE("%s = %s", rule.name, text);
  int32_t number = 0;
  const bool fits = CheckedAtoi(text, &number);
  if (fits && number == -1) number = rule.minusOne;
  if (!fits || number < rule.minimum || number > rule.maximum) {
    HOZ_NOTE("%s Min Value = %d", rule.name, rule.minimum);
    HOZ_NOTE("%s Max Value = %d", rule.name, rule.maximum);
    HOZ_NOTE("%s Def Value = %d", rule.name, rule.defaultValue);
    HOZ_NOTE("Value %d out of range so defaulting", number);
    hoz::hozError(nullptr, hoz::HOZRC_FAILED_CONFIG, 100, 0, 0, 4, __LINE__, function, "", module,
                  "HOZRC_FAILED_CONFIG");
    return fallback;
  }
  HOZ_NOTE("%s Value = %d", rule.name, number);
  return number * rule.scale;
}

}  // namespace juq
