// The PICTURE string of one elementary item: its size in characters, its
// category and its digit counts, found by one scan on first use.
#pragma once

#include <map>
#include <string>

// The largest repetition count of a picture symbol, "X(16777216)"; a user's
// layout with a larger one is refused, never held to this.
inline constexpr int kVobCblMaxRepeat = 16 * 1024 * 1024;

class VobCblPicProps {
 public:
  enum Key { SIZE = 0, TYPE, DBCS, S, P, E, DigitsAfterV, Digits };
  // Category bits of TYPE.
  enum Category { ALPHABETIC = 2, NUMERIC = 4, ALPHANUMERIC = 8, DBCS_CHARS = 16, EDITED = 256 };

  VobCblPicProps();
  std::map<int, int>& props() { return m_props; }
  const std::map<int, int>& props() const { return m_props; }
  int get(Key key) const { return m_props.at(key); }

 private:
  std::map<int, int> m_props;
};

class VobCblPicture {
 public:
  explicit VobCblPicture(const char* pic = "");
  ~VobCblPicture();
  VobCblPicture(const VobCblPicture&) = delete;
  VobCblPicture& operator=(const VobCblPicture&) = delete;

  // Replaces the text (normalised) and forgets the old analysis.
  void setPictureVal(const char* pic);
  // False for an empty picture; the properties are computed once.
  bool analyze();
  int getSize();
  int getType();
  // After a successful analysis: a repetition count was above
  // kVobCblMaxRepeat, or the size above the largest int; SIZE and the
  // digit counts are then held short of what the text says.
  bool countAboveLimit() const { return m_aboveLimit; }
  bool sizeAboveLimit() const { return m_sizeAboveLimit; }
  VobCblPicProps* picProps() { return m_props; }
  const std::string& text() const { return m_picture; }

  std::string m_picture;

 private:
  VobCblPicProps* m_props = nullptr;
  bool m_aboveLimit = false;
  bool m_sizeAboveLimit = false;
};

// Occurrences of symbol in text before the first stop character.
int countSymbolBefore(const char* text, char symbol, char stop);

// The repetition count written as "(n)" at text[pos] ('(' there): n, with
// pos moved past the ')' (or to the end when none closes it). A count above
// kVobCblMaxRepeat gives kVobCblMaxRepeat + 1, so sums stay far from
// overflow and callers still see that it was too large.
int vobCblRepeatCount(const std::string& text, size_t& pos);
