// Conversions between option bit sets and their flag-word texts.
#include "pylldci/typed_entries/pyl_option_words.h"

#include "pylldci/entry_model/pyl_text_match.h"

std::string pylOptionWordsText(uint32_t set, std::span<const pylOptionWord> words,
                               const char* emptyWord) {
  if (set == 0) return emptyWord ? emptyWord : "";
  std::string text;
  for (const pylOptionWord& word : words) {
    if ((set & word.bit) == 0) continue;
    if (!text.empty()) text += ',';
    text += word.word;
  }
  return text;
}

int32_t pylOptionWordsValue(const char* text, std::span<const pylOptionWord> words) {
  if (!text || !*text) return -1;
  uint32_t set = 0;
  for (const pylOptionWord& word : words)
    if (pylWordInText(text, word.word)) set |= word.bit;
  return static_cast<int32_t>(set);
}
