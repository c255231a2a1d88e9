// ZemStr: the text type of the object API. One text, offered as native
// (process code page), UTF-8 and UTF-16; made from any one of them, the
// others are converted on first request (always through UTF-16) and kept.
// Copies share one counted representation; copy() makes an independent one.
//
// A string made over caller text neither copies nor frees it: it is valid
// while that storage lives unchanged, and no operation reads past the length
// given. A null text reads as empty, whatever length comes with it.
// Conversion failures raise: 20307 "The UTF-8 string is not valid." /
// "The UTF-16 string is not valid.", 20202 for native text that does not
// convert.
// Not safe for concurrent use: a string and its copies belong to one thread.
#pragma once

#include <cstdint>
#include <string>

#include "zemphf_export.h"

class ZemStrImpl;
class VobUniString;

class ZEMPHF_EXPORT ZemStr {
 public:
  // 8-bit encodings of char texts; any non-zero value means UTF-8.
  enum CharEnc : uint32_t { NATIVE = 0, UTF8 = 1 };
  // A length that asks to measure up to the terminating NUL.
  static constexpr unsigned int MEASURE = 0xFFFFFFFFu;

  // The empty string.
  ZemStr() = default;
  // Over the NUL-terminated text (not copied).
  ZemStr(const char* text, CharEnc enc);
  // Over len bytes of text (not copied); MEASURE measures up to the NUL.
  ZemStr(const char* text, unsigned int len, CharEnc enc);
  // Over len UTF-16 units of text (not copied); MEASURE measures.
  ZemStr(const char16_t* text, unsigned int len);
  ZemStr(const ZemStr& other);
  ZemStr& operator=(const ZemStr& other);
  ~ZemStr();

  bool isEmpty() const;
  // Forms and their lengths (bytes, or 16-bit units); valid while some
  // string shares the representation. The form the string was made in is
  // returned as given: it is terminated only when the caller's text was.
  const char* getNative() const;
  unsigned int getNativeLen() const;
  const char* getUtf8() const;
  unsigned int getUtf8Len() const;
  const char16_t* getUtf16() const;
  unsigned int getUtf16Len() const;
  const char* getChar(CharEnc enc) const;
  unsigned int getCharLen(CharEnc enc) const;

  // An independent string that owns a UTF-16 copy of the text.
  ZemStr copy() const;

  // Equal UTF-16 forms (no normalisation, no case folding).
  bool operator==(const ZemStr& other) const;
  // The native form against the NUL-terminated text (null counts as empty).
  bool operator==(const char* text) const;
  bool operator==(const char16_t* text) const;

 private:
  // The library's classes convert through these.
  friend class ZemStrAccess;

  explicit ZemStr(ZemStrImpl* impl) : impl_(impl) {}
  explicit ZemStr(const VobUniString& text);
  explicit ZemStr(const std::u16string& text);
  ZemStr(const std::string& text, CharEnc enc);
  operator VobUniString() const;    // NOLINT: the library's own conversion
  operator std::u16string() const;  // NOLINT
  operator std::string() const;     // NOLINT: the native form
  std::string getStr(CharEnc enc) const;

  ZemStrImpl* impl_ = nullptr;
};
