// The forms a numeric option's value may take: numbers joined by the
// option's separators, in their order ("300-600:100:2" for -s, "10:4" for
// -c). What sscanf would stop short at ("abc", "", "5x", " 7", "nan") is
// none of them, so that no such value is read as 0 without a word.
#pragma once

namespace hozclnt {

enum class NumberKind {
  Whole,    // an optional sign, then digits
  Decimal,  // an optional sign, digits with a fraction, an exponent
};

// How many numbers `text` holds when it is a form of numbers of `kind` and
// a prefix of `separators` between them; 0 when it is no such form.
int numbersInForm(const char* text, const char* separators, NumberKind kind);

}  // namespace hozclnt
