// Word-wise pattern matching of the file store's filter terms. The match is
// searched word by word from the left without backtracking; the repeat
// count lets a pattern that starts inside a run of equal letters match.
#include <cctype>
#include <cstring>

#include "file_store/filter.h"

namespace {

int upper(char c) { return std::toupper(static_cast<unsigned char>(c)); }

// Matches one pattern against one value; both strings must outlive the object. p_ and v_ are the
// positions in pattern and value, and r_ counts the equal letters that follow the first one
// matched. Each round of run takes one pattern character: wildcard deals with the special ones,
// and literals go to matchingStep inside a match or to searchStep outside one.
class PatternMatch {
 public:
  PatternMatch(const char* value, const char* pattern)
      : value_(value),
        pattern_(pattern),
        valueLength_(std::strlen(value)),
        patternLength_(std::strlen(pattern)) {}

  bool run();

 private:
  // Gives a zero byte past the end, so the look-ahead in matchingStep needs no bounds check.
  char at(std::size_t i) const { return i < valueLength_ ? value_[i] : '\0'; }
  bool atEnd() const { return v_ >= valueLength_; }
  bool endsWordWithin(std::size_t repeats) const;
  void skipWord();
  bool wildcard(int c, bool& literal);
  void matchingStep(int c);
  void searchStep(int c);

  const char* value_;
  const char* pattern_;
  std::size_t valueLength_, patternLength_;
  std::size_t p_ = 0, v_ = 0, r_ = 0;
  bool escaped_ = false, matching_ = false, atWord_ = true, afterStar_ = false;
};

bool PatternMatch::endsWordWithin(std::size_t repeats) const {
  for (std::size_t k = 1; k <= repeats; ++k)
    if (v_ + k >= valueLength_ || value_[v_ + k] == ' ') return true;
  return false;
}

void PatternMatch::skipWord() {
  while (v_ < valueLength_) {
    const char x = value_[v_++];
    if (x == ' ') return;
    atWord_ = true;
  }
}

// The wildcard and escape characters; false when the match fails.
bool PatternMatch::wildcard(int c, bool& literal) {
  if (c == '?') {
    if (atEnd()) return false;
    if (escaped_) {
      escaped_ = false;
      literal = true;
      return true;
    }
    if (!afterStar_ && !atWord_ && !matching_) skipWord();
    if (atEnd()) return false;
    const char x = value_[v_++];
    if (x != ' ') {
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
    if (v_ > valueLength_) return false;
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

void PatternMatch::matchingStep(int c) {
  if (upper(at(v_)) == c) {
    ++p_;
    ++v_;
    return;
  }
  // Looks up to r_ characters ahead, which shifts the start of the match along a run. Pattern
  // "aab" on "aaab" has r_ = 2 and finds b one place further on.
  for (std::size_t k = 1; k <= r_; ++k)
    if (upper(at(v_ + k)) == c) {
      v_ += k + 1;
      ++p_;
      return;
    }
  // The partial match is dropped and the pattern starts over, while v_ stays where it is.
  matching_ = false;
  r_ = 0;
  afterStar_ = false;
  atWord_ = false;
  p_ = 0;
}

void PatternMatch::searchStep(int c) {
  // Moving v_ past the length makes run fail in its next round.
  if (atEnd()) ++v_;
  while (v_ < valueLength_) {
    if (!afterStar_ && !atWord_) skipWord();
    const char x = at(v_);
    ++v_;
    if (upper(x) != c) {
      atWord_ = false;
      continue;
    }
    r_ = 0;
    while (v_ + r_ < valueLength_ && upper(value_[v_ + r_]) == c) ++r_;
    matching_ = true;
    afterStar_ = false;
    ++p_;
    return;
  }
}

bool PatternMatch::run() {
  // A lone star matches even an empty value.
  if (std::strcmp(pattern_, "*") == 0) return true;
  // Every round moves v or p on; the bound only guards against a fault.
  const std::size_t rounds = 4 * (valueLength_ + 2) * (patternLength_ + 2);
  for (std::size_t round = 0; round < rounds; ++round) {
    if (p_ >= patternLength_) {
      // A used-up pattern has to stop at the end of a word or after a star: on "John Smith",
      // "john" and "joh*" match but "joh" does not.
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
    if (v_ > valueLength_) return false;
    const int c = upper(pattern_[p_]);
    bool literal = false;
    if (!wildcard(c, literal)) return false;
    // A special character is finished here unless it was escaped; then it is matched like a
    // letter.
    if ((c == '?' || c == '\\' || c == '*') && !literal) continue;
    if (matching_)
      matchingStep(c);
    else
      searchStep(c);
    escaped_ = false;
  }
  return false;
}

}  // namespace

bool FFFilter::matchPattern(const char* value, const char* pattern) {
  if (value == nullptr || pattern == nullptr) return false;
  return PatternMatch(value, pattern).run();
}
