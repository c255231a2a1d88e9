// KString, the connector family's owned text, and KStringArray, a short
// array of them (argument vectors). Neither is thread-safe.
//
// An empty KString normally has a null text and length 0: every
// constructor and assignment that receives a null or empty text gives that
// form. Only KString(c, 0) holds a non-null empty text.
#pragma once

#include <cstdint>

#include "yixshr_export.h"

class YIXSHR_EXPORT KString {
 public:
  KString() = default;
  KString(const char* text);  // NOLINT: texts convert as they always have
  KString(const KString& other);
  // Exactly the first n characters of text, zero-filled when it is shorter.
  KString(const char* text, int n);
  // n copies of c.
  KString(char c, int n);
  virtual ~KString();

  void Empty();
  // The text, or "" when it is null; never null.
  operator const char*() const;
  int32_t GetLength() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }
  // The character at i, or '\0' outside 0 to length-1.
  char GetAt(int i) const;

  KString& operator=(const char* text);
  KString& operator=(const KString& other);
  KString& operator+=(const char* text);

  // Case-sensitive; a null text equals only a null or empty argument.
  bool operator==(const char* text) const;
  // Case-insensitive; both null is equal, exactly one null unequal, so an
  // empty string differs from a non-null "".
  bool operator==(char* text) const;
  bool operator!=(const char* text) const { return !(*this == text); }

  // Formats into 1,028 bytes: a longer result is cut at 1,027 characters.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

 protected:
  // The concatenation of a (lenA characters) and b (lenB characters).
  void Concatenate(const char* a, int lenA, const char* b, int lenB);

 private:
  char* text_ = nullptr;
  int32_t length_ = 0;
};

YIXSHR_EXPORT KString operator+(const KString& a, const KString& b);
YIXSHR_EXPORT KString operator+(const KString& a, const char* b);
YIXSHR_EXPORT KString operator+(const char* a, const KString& b);

class YIXSHR_EXPORT KStringArray {
 public:
  KStringArray() = default;
  virtual ~KStringArray();
  KStringArray(const KStringArray&) = delete;
  KStringArray& operator=(const KStringArray&) = delete;

  void Append(const KString& text);
  // Nothing when i is out of range.
  void RemoveAt(int i);
  void RemoveAll();
  // A copy of the i-th string, or an empty one when i is out of range.
  KString GetAt(int i) const;
  int32_t GetSize() const { return count_; }

 private:
  int32_t count_ = 0;
  KString* items_ = nullptr;
};
