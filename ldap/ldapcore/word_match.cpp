// The word-wise matcher as a small state machine over the two texts.
#include "ldapcore/word_match.h"

#include <cctype>
#include "oslayer/ascii_text.h"

namespace ldapcore {

namespace {

int upper(char c) { return osl::asciiUpper(static_cast<unsigned char>(c)); }

class WordMatch {
 public:
  WordMatch(std::string_view value, std::string_view pattern) : value_(value), pattern_(pattern) {}

  bool run();

 private:
  // Reading at or beyond the end gives the end (a zero character).
  char at(std::size_t i) const { return i < value_.size() ? value_[i] : '\0'; }
  bool atEnd() const { return v_ >= value_.size(); }
  bool endsWordWithin(std::size_t repeats) const;
  void skipWord();
  bool wildcard(int c, bool& literal);
  void matchingStep(int c);
  bool searchStep(int c);

  std::string_view value_;
  std::string_view pattern_;
  std::size_t p_ = 0, v_ = 0, r_ = 0;
  bool escaped_ = false, matching_ = false, atWord_ = true, afterStar_ = false;
};

bool WordMatch::endsWordWithin(std::size_t repeats) const {
  for (std::size_t k = 1; k <= repeats; ++k)
    if (v_ + k >= value_.size() || value_[v_ + k] == ' ') return true;
  return false;
}

void WordMatch::skipWord() {
  while (v_ < value_.size()) {
    if (value_[v_++] == ' ') return;
    atWord_ = true;
  }
}

// The wildcard and escape characters; false when the match fails.
bool WordMatch::wildcard(int c, bool& literal) {
  if (c == '?') {
    if (atEnd()) return false;
    if (escaped_) {
      escaped_ = false;
      literal = true;
      return true;
    }
    if (!afterStar_ && !atWord_ && !matching_) skipWord();
    if (atEnd()) return false;
    if (value_[v_++] != ' ') {
      if (!afterStar_) matching_ = true;
      ++p_;
    } else {
      matching_ = false;
      p_ = 0;
    }
  } else if (c == '\\') {
    if (atEnd()) return false;
    if (!escaped_) {
      ++p_;
      escaped_ = true;
    } else {
      escaped_ = false;
      literal = true;
    }
  } else if (c == '*') {
    if (v_ > value_.size()) return false;
    if (escaped_) {
      escaped_ = false;
      literal = true;
    } else {
      ++p_;
      matching_ = false;
      afterStar_ = true;
    }
  }
  return true;
}

void WordMatch::matchingStep(int c) {
  if (upper(at(v_)) == c) {
    ++p_;
    ++v_;
    return;
  }
  for (std::size_t k = 1; k <= r_; ++k)
    if (upper(at(v_ + k)) == c) {
      v_ += k + 1;
      ++p_;
      return;
    }
  matching_ = false;
  r_ = 0;
  afterStar_ = false;
  atWord_ = false;
  p_ = 0;
}

// Searches the rest of the value for c; false when it is not there. The
// end marker (c 0) is found where a skipped word ends the value.
bool WordMatch::searchStep(int c) {
  if (atEnd()) ++v_;
  while (v_ < value_.size()) {
    if (!afterStar_ && !atWord_) skipWord();
    const char x = at(v_);
    ++v_;
    if (upper(x) != c) {
      atWord_ = false;
      continue;
    }
    r_ = 0;
    while (v_ + r_ < value_.size() && upper(value_[v_ + r_]) == c) ++r_;
    matching_ = true;
    afterStar_ = false;
    ++p_;
    return true;
  }
  return false;
}

bool WordMatch::run() {
  if (pattern_ == "*") return true;
  // Every round moves v or p on; the bound only guards against a fault.
  const std::size_t rounds = 4 * (value_.size() + 2) * (pattern_.size() + 2);
  for (std::size_t round = 0; round < rounds; ++round) {
    // The end of the pattern, once; a pattern position beyond it (an empty
    // pattern matched the end of the value) no longer counts as the end.
    if (p_ == pattern_.size()) {
      if (atEnd() || value_[v_] == ' ' || afterStar_) return true;
      if (r_ > 0) {
        if (endsWordWithin(r_)) return true;
        v_ += r_;
        --p_;
      } else {
        p_ = 0;
        atWord_ = false;
        matching_ = false;
      }
    }
    if (v_ > value_.size()) return false;
    // Beyond the pattern its end marker is read, which equals only the end
    // of the value.
    const int c = p_ < pattern_.size() ? upper(pattern_[p_]) : 0;
    bool literal = false;
    if (!wildcard(c, literal)) return false;
    if ((c == '?' || c == '\\' || c == '*') && !literal) continue;
    if (matching_) {
      matchingStep(c);
    } else if (!searchStep(c) && c != 0) {
      // The character is nowhere in the rest of the value. Ending here also
      // keeps an escaped '*' or '?' a literal: read again in a later round,
      // its escape would be gone and it would act as a wildcard.
      return false;
    }
    escaped_ = false;
  }
  return false;
}

}  // namespace

bool matchWords(std::string_view value, std::string_view pattern) {
  return WordMatch(value, pattern).run();
}

}  // namespace ldapcore
