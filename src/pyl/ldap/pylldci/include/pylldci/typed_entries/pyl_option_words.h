// Flag words: a set of option bits kept in the directory as words joined by
// commas ("msgid,correlid"), read back by a whole-word search. The profile
// and node entries describe their sets with tables of these.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pylldci_export.h"

// One flag word and its bit; a table lists the words in writing order.
struct pylOptionWord {
  uint32_t bit;
  const char* word;
};

#if __cplusplus >= 202002L  // the helpers over std::span, which C++17 lacks
// The words of the set bits in table order, joined by "," without blanks;
// emptyWord for the empty set. Bits without a word are ignored, so a set of
// such bits alone gives the empty text.
PYLLDCI_EXPORT std::string pylOptionWordsText(uint32_t set, std::span<const pylOptionWord> words,
                                              const char* emptyWord);

// The OR of the bits whose words stand in text as whole words (ignoring
// case; any character but a letter or digit separates); -1 for a null or
// empty text.
PYLLDCI_EXPORT int32_t pylOptionWordsValue(const char* text, std::span<const pylOptionWord> words);
#endif
