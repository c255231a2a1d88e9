// The VALUE of one item (or one value of a condition name) and its value
// image: text in which "\hXX" is one byte, "\\" one backslash and a final
// "\0" the terminator of a null-terminated literal.
#pragma once

#include <string>

class VobCblValue {
 public:
  enum Kind {
    NONE = 0,
    FIGURATIVE = 1,
    TEXT = 2,
    NUMERIC = 4,
    HEX = 18,
    NULL_TERMINATED = 34,
    DBCS = 66,
  };

  // A literal as written: prefix letter and delimiters included.
  void setStrValue(const char* text);
  void setNumValue(const char* text);
  // A figurative constant by its clause code; unknown codes are reported
  // and leave an empty image.
  void setFigConst(int code);
  // reqLength: the item's size in characters, or -1 for an item without
  // a picture.
  std::string getValueImage(int reqLength) const;
  // The characters the value takes before any repetition fills the item;
  // the terminator of a null-terminated literal counts.
  int units() const;

  int m_type = NONE;
  std::string m_value;
  bool m_all = false;
  int m_charsPerUnit = 1;
};
