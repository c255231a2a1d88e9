#include "frame/exact_numbers.h"

#include <cstdio>

namespace zemxhf {

std::string zemVariantDecToString(const DECIMAL& value) {
  unsigned __int128 magnitude = (static_cast<unsigned __int128>(value.Hi32) << 64) | value.Lo64;
  if (magnitude == 0) return "0";
  std::string digits;
  for (; magnitude != 0; magnitude /= 10) digits.insert(digits.begin(), char('0' + magnitude % 10));
  const size_t scale = value.scale;
  if (digits.size() <= scale) digits.insert(0, scale - digits.size() + 1, '0');
  std::string whole = digits.substr(0, digits.size() - scale);
  std::string fraction = digits.substr(digits.size() - scale);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = value.sign ? "-" : "";
  text += whole;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

std::string zemCurrencyToString(const CY& value) {
  const int64_t v = value.int64;
  const int64_t whole = v / 10000;
  std::string text = v < 0 && whole == 0 ? "-0" : std::to_string(whole);
  if (v % 10000 == 0) return text;
  if (v == INT64_MIN) return text + ".5808";
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, "%04d", static_cast<int>((v < 0 ? -v : v) % 10000));
  std::string digits(fraction);
  while (digits.back() == '0') digits.pop_back();
  return text + "." + digits;
}

}  // namespace zemxhf
