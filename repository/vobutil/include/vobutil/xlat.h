// Translation tables between the texts and numbers of an enumeration: an
// array of rows ended by a row whose text is null. Every operation is called
// on the first row; where texts or values repeat, the first row wins.
#pragma once

#include <string>

#include "vobutil_export.h"

struct VOBUTIL_EXPORT VobXlatEntry {
  int value;
  const char* text;

  const int* lookupValue(const std::string& text) const;
  int getValue(const std::string& text, int fallback) const;
  const char* getText(int value, const char* fallback) const;
  // The row's text, or "#" and the value.
  std::string print(int value) const;
};
