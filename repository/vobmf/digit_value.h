// Digits of escapes and hexadecimal texts in definition literals.
#pragma once

// The value of a digit of a base up to 36 ('a' and 'A' count 10), or -1.
inline int vobDigitValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'z') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'Z') return unit - u'A' + 10;
  return -1;
}

// The value of a hexadecimal digit, or -1.
inline int vobHexDigitValue(char16_t unit) {
  const int value = vobDigitValue(unit);
  return value < 16 ? value : -1;
}
