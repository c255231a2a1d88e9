// The tokens of an XML list text: runs of characters other than blank,
// tab, carriage return and line feed.
#pragma once

#include "vobutil/uni_string.h"

inline bool zemDcIsListSpace(char16_t unit) {
  return unit == u' ' || unit == u'\n' || unit == u'\r' || unit == u'\t';
}

// Calls visit(token) for each token in order until it returns false;
// false when a visit stopped the walk.
template <typename Visit>
bool zemDcForEachListToken(const VobUniString& text, Visit visit) {
  const char16_t* at = text.begin();
  const char16_t* end = text.end();
  while (true) {
    while (at != end && zemDcIsListSpace(*at)) ++at;
    if (at == end) return true;
    const char16_t* start = at;
    while (at != end && !zemDcIsListSpace(*at)) ++at;
    if (!visit(text.substr(start, at))) return false;
  }
}
