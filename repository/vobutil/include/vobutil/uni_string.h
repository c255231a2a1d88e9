// VobUniString: the UTF-16 string value of the repository and XML families.
// Three words: begin and end of the text and its representation, which
// decides what copying, writing and terminating do:
//  - heap:     a counted text (on the general heap or a fast heap), shared
//              by copies and copied before a write;
//  - static:   static text, never copied until written;
//  - local:    storage of the caller (LOCAL), borrowed; NO_COPY makes copies
//              borrow it too, otherwise copies copy it;
//  - empty:    the shared empty text.
// A string belongs to one thread at a time; strings sharing a counted text
// may live on different threads (the count is atomic), so a value copied
// out of a process-wide cache may go its own way. A string on a fast heap
// shares its text only with copies on that heap, which is one thread's.
#pragma once

#include <cstdint>
#include <string>

#include "vobutil/fast_heap.h"
#include "vobutil_export.h"

class VobRc;
class VobUniStringImpl;

class VOBUTIL_EXPORT VobUniString {
 public:
  static constexpr uint32_t npos = 0xFFFFFFFFu;
  enum Flags { NO_COPY = 1, NULL_TERMINATED = 2, LOCAL = 4 };
  enum Justify { LEFT = 0, CENTER = 1, RIGHT = 2, NONE = 3 };

  VobUniString();
  // A null text is empty; length npos measures up to the terminator. With
  // LOCAL the text is borrowed, otherwise copied.
  VobUniString(const char16_t* text, uint32_t length = npos, int flags = 0);
  VobUniString(const char16_t* text, int length, int flags = 0)
      : VobUniString(text, static_cast<uint32_t>(length), flags) {}
  VobUniString(const char16_t* begin, const char16_t* end, int flags = 0);
  VobUniString(const VobFastHeapRef& heap, const char16_t* text, uint32_t length = npos,
               int flags = 0);
  VobUniString(const VobFastHeapRef& heap, const char16_t* begin, const char16_t* end,
               int flags = 0);
  VobUniString(const std::u16string& text);  // NOLINT: implicit like std strings
  VobUniString(const VobFastHeapRef& heap, const std::u16string& text);
  // Empty for a string without storage; LOCAL borrows its storage.
  VobUniString(int flags, const std::u16string& text);
  // Multibyte text in the process code page; text that does not convert
  // gives the empty string.
  explicit VobUniString(const char* text);
  VobUniString(const char* text, uint32_t bytes);
  VobUniString(const VobFastHeapRef& heap, const char* text);
  VobUniString(const VobFastHeapRef& heap, const char* text, uint32_t bytes);
  // Converted once into storage owned by this string. Copies are copied.
  VobUniString(int marker, const char* text);
  // Empty, with room for `capacity` units on the heap.
  VobUniString(const VobFastHeapRef& heap, uint32_t capacity);
  VobUniString(const VobUniString& other);
  VobUniString(const VobFastHeapRef& heap, const VobUniString& other);
  VobUniString& operator=(const VobUniString& other);
  ~VobUniString();

  // A string over static text; nothing is copied.
  static VobUniString fromStatic(const char16_t* text, uint32_t length, int flags);
  static VobUniString fromStatic(const char16_t* text);
  void initStatic(const char16_t* text, uint32_t length = npos);
  // The process-wide empty string.
  static const VobUniString& emptyString();

  const char16_t* begin() const { return m_begin; }
  const char16_t* data() const { return m_begin; }
  const char16_t* str() const { return m_begin; }
  const char16_t* end() const { return m_end; }
  char16_t* beginNc();
  char16_t* strNc() { return beginNc(); }
  char16_t* endNc();
  uint32_t length() const { return static_cast<uint32_t>(m_end - m_begin); }
  uint32_t size() const { return length(); }
  bool empty() const { return m_begin == m_end; }
  char16_t operator[](uint32_t index) const { return m_begin[index]; }
  uint32_t pos(const char16_t* pointer) const { return static_cast<uint32_t>(pointer - m_begin); }
  // A terminated view of the text (may copy).
  const char16_t* c_str() const;
  uint32_t capacity() const;
  void reserve(uint32_t units);
  void resize(uint32_t units);  // added units are undefined
  void erase();
  void copyOnWrite();
  void setCopyOnShare(bool copyOnShare);
  VobUniString& unshare();
  VobUniString clone() const;
  std::u16string toUString() const { return std::u16string(m_begin, m_end); }
  operator std::u16string() const { return toUString(); }  // NOLINT
  void toUString(std::u16string& out) const { out.assign(m_begin, m_end); }
  // In the process code page; raises VOBRC_INVALID_WCHAR when it cannot.
  std::string toString() const;
  void toString(std::string& out) const { out = toString(); }
  static uint32_t length(const char16_t* text);

  VobUniString& append(const VobUniString& other) { return append(other.m_begin, other.m_end); }
  VobUniString& append(const char16_t* begin, const char16_t* end);
  VobUniString& append(const char16_t* text, uint32_t count);
  VobUniString& append(char16_t unit);
  VobUniString& append(uint32_t count, char16_t unit);
  VobUniString& operator+=(const VobUniString& other) { return append(other); }
  VobUniString& operator+=(char16_t unit) { return append(unit); }
  VobUniString& insert(uint32_t position, uint32_t count, char16_t unit);

  VobUniString substr(uint32_t position, uint32_t count = npos) const;
  VobUniString substr(const char16_t* begin, const char16_t* end) const;

  // Comparison and search (positions in units; npos when nothing is found).
  int compare(const VobUniString& other) const;
  bool operator==(const VobUniString& other) const { return compare(other) == 0; }
  bool operator!=(const VobUniString& other) const { return compare(other) != 0; }
  bool operator<(const VobUniString& other) const { return compare(other) < 0; }
  bool operator==(const char16_t* text) const;
  bool operator!=(const char16_t* text) const { return !(*this == text); }
  // A cheap total order for ordered containers: by length first.
  int fastCompare(const VobUniString& other) const;
  bool startsWith(const VobUniString& prefix) const;
  bool startsWith(const char16_t* prefix) const;
  uint32_t find(const char16_t* pattern, uint32_t start = 0, uint32_t n = npos) const;
  uint32_t find_first_of(char16_t unit, uint32_t start = 0) const;
  uint32_t find_first_of(const char16_t* set, uint32_t start = 0) const;
  uint32_t find_last_of(char16_t unit, uint32_t start = npos) const;
  uint32_t find_first_not_of(char16_t unit, uint32_t start = 0) const;
  uint32_t find_last_not_of(char16_t unit, uint32_t start = npos) const;
  const char16_t* find_first(char16_t unit) const { return find_next(m_begin, unit); }
  const char16_t* find_next(const char16_t* from, char16_t unit) const;
  const char16_t* find_any(const char16_t* from, char16_t a, char16_t b) const;
  const char16_t* find_any(const char16_t* from, char16_t a, char16_t b, char16_t c) const;
  const char16_t* find_any(const char16_t* from, const char16_t* set, uint32_t setSize) const;
  const char16_t* skip(const char16_t* from, char16_t unit) const;
  void skipWs(const char16_t*& pointer) const;

  // Numbers.
  VobUniString& appendUInt32(uint32_t value, uint32_t width = 0);
  VobUniString& appendInt32(int32_t value, uint32_t width = 0);
  uint32_t scanUInt32(const char16_t*& pointer) const;
  uint32_t toUInt32(VobRc& rc) const;
  // Base 1 to 36, or 0 to take it from the text ("0x" 16, "0" 8, else 10).
  uint32_t strtoul(const char16_t*& pointer, int base) const;

  VobUniString trimWs() const;
  VobUniString trimSpaces() const;
  VobUniString stripPads(Justify justify, char16_t pad) const;
  static bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }
  static bool isWs(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
  }

 private:
  friend class VobUniStringImpl;
  friend class VobUniStringHeapImpl;
  friend class VobUniStringBufImpl;
  void initCopy(const VobFastHeapRef* heap, const char16_t* begin, const char16_t* end);
  void initFromMultibyte(const VobFastHeapRef* heap, const char* text, uint32_t bytes);
  void initFromText(const VobFastHeapRef* heap, const char16_t* text, uint32_t length, int flags);

  const char16_t* m_begin;
  const char16_t* m_end;
  VobUniStringImpl* m_impl;
};

VOBUTIL_EXPORT VobUniString operator+(const VobUniString& a, const VobUniString& b);

// Ordering functor over fastCompare.
struct VobUniStringLess {
  bool operator()(const VobUniString& a, const VobUniString& b) const {
    return a.fastCompare(b) < 0;
  }
};
