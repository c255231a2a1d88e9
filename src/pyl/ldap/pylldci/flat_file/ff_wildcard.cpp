// The word-wise wildcard matcher. The state machine below is the store's
// documented matching rule; it does not backtrack except inside a run of
// repeated characters.
#include "pylldci/flat_file/ff_wildcard.h"

#include <strings.h>

#include <cstring>

namespace {

constexpr int kEnd = -1;

int fold(char c) {
  auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? u - 'a' + 'A' : u;
}

class Matcher {
 public:
  Matcher(const char* t, size_t n, const char* q, size_t m) : t_(t), n_(n), q_(q), m_(m) {}

  bool run() {
    if (m_ == 1 && q_[0] == '*') return true;
    // Every round consumes subject or pattern; the bound only guards the rule.
    for (size_t rounds = 0; rounds < 4 * (n_ + 2) * (m_ + 2); ++rounds) {
      if (p_ == m_) {
        if (s_ >= n_ || t_[s_] == ' ' || star_) return true;
        if (run_ == 0) {
          p_ = 0;
          keepWord_ = false;
          matching_ = false;
        } else {
          for (size_t j = 1; j <= run_; ++j)
            if (s_ + j >= n_ || t_[s_ + j] == ' ') return true;
          s_ += run_;
          p_ -= 1;
        }
      }
      if (s_ > n_) return false;
      int c = p_ < m_ ? fold(q_[p_]) : kEnd;
      bool special = c == '?' || c == '\\' || c == '*';
      if (special && !escaped_) {
        int answer = wildcard(c);
        if (answer >= 0) return answer == 1;
        continue;
      }
      if (special && (c == '*' ? s_ > n_ : s_ >= n_)) return false;
      ordinary(c);
      escaped_ = false;
    }
    return false;
  }

 private:
  int at(size_t i) const { return i < n_ ? fold(t_[i]) : kEnd; }

  void skipWord() {
    while (s_ < n_) {
      char x = t_[s_++];
      if (x == ' ') break;
    }
    keepWord_ = true;
  }

  // 0 or 1 ends the match with that answer; -1 goes on with the next round.
  int wildcard(int c) {
    if (c == '?') {
      if (s_ >= n_) return 0;
      if (!star_ && !keepWord_ && !matching_) skipWord();
      if (s_ >= n_) return 0;
      char x = t_[s_++];
      if (x == ' ') {
        matching_ = false;
        p_ = 0;
      } else {
        if (!star_) matching_ = true;
        ++p_;
      }
    } else if (c == '\\') {
      if (s_ >= n_) return 0;
      ++p_;
      escaped_ = true;
    } else {
      if (s_ > n_) return 0;
      ++p_;
      matching_ = false;
      star_ = true;
    }
    return -1;
  }

  void ordinary(int c) {
    if (!matching_) {
      if (s_ >= n_) ++s_;
      while (s_ < n_) {
        if (!star_ && !keepWord_) skipWord();
        int x = at(s_++);
        if (x != c) {
          keepWord_ = false;
          continue;
        }
        run_ = 0;
        while (at(s_ + run_) == c && s_ + run_ < n_) ++run_;
        matching_ = true;
        star_ = false;
        ++p_;
        return;
      }
      return;
    }
    if (at(s_) == c) {
      ++p_;
      ++s_;
      return;
    }
    for (size_t j = 1; j <= run_; ++j) {
      if (at(s_ + j) == c) {
        s_ += j + 1;
        ++p_;
        return;
      }
    }
    matching_ = false;
    run_ = 0;
    star_ = false;
    keepWord_ = false;
    p_ = 0;
  }

  const char* t_;
  size_t n_;
  const char* q_;
  size_t m_;
  size_t s_ = 0;
  size_t p_ = 0;
  size_t run_ = 0;
  bool escaped_ = false;
  bool matching_ = false;
  bool keepWord_ = true;
  bool star_ = false;
};

size_t lengthOf(const char* text, size_t length) { return length ? length : std::strlen(text); }

}  // namespace

bool substringwithwildcards(const char* subject, size_t subjectLength, const char* pattern,
                            size_t patternLength) {
  if (!subject || !pattern) return false;
  return Matcher(subject, lengthOf(subject, subjectLength), pattern,
                 lengthOf(pattern, patternLength))
      .run();
}

bool hasWildcards(const char* text, size_t length) {
  if (!text) return false;
  length = lengthOf(text, length);
  for (size_t i = 0; i < length; ++i)
    if (text[i] == '*' || text[i] == '?' || text[i] == '\\') return true;
  return false;
}

const char* findSubstring(const char* text, size_t length, const char* sought,
                          size_t soughtLength) {
  if (!text || !sought) return nullptr;
  length = lengthOf(text, length);
  soughtLength = lengthOf(sought, soughtLength);
  if (length == 0 || soughtLength == 0 || soughtLength > length) return nullptr;
  for (size_t i = 0; i + soughtLength <= length; ++i)
    if (strncasecmp(text + i, sought, soughtLength) == 0) return text + i;
  return nullptr;
}

bool matchValue(const char* subject, size_t subjectLength, const char* pattern,
                size_t patternLength) {
  if (hasWildcards(pattern, patternLength))
    return substringwithwildcards(subject, subjectLength, pattern, patternLength);
  return findSubstring(subject, subjectLength, pattern, patternLength) != nullptr;
}
