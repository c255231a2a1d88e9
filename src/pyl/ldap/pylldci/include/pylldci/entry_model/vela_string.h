// velaString: the directory family's copy-on-write 8-bit string.
//
// Copies share one block (a share-count byte, the characters, a NUL) until
// one of them changes; the count is updated atomically, so strings that
// share a block may live on different threads (each string object itself
// belongs to one thread at a time). Handing out a writable position freezes
// the block: it stays private to its string until the string gets a new one.
// No operation throws: a position past the end or a length that would pass
// max_size leaves the string unchanged.
#pragma once

#include <cstdint>
#include <type_traits>

#include "pylldci/entry_model/vela_string_iterators.h"
#include "pylldci_export.h"

class PYLLDCI_EXPORT velaString {
 public:
  using size_type = uint32_t;
  using difference_type = int32_t;
  using value_type = char;
  using reference = char&;
  using const_reference = const char&;
  using pointer = char*;
  using const_pointer = const char*;
  using iterator = char*;
  using const_iterator = const char*;
  using reverse_iterator = vela_str_reverse_iterator;
  using const_reverse_iterator = vela_const_str_reverse_iterator;
  using allocator_type = velaCharAllocator;
  // Admits only this string's iterator (C++17 has no std::same_as).
  template <typename It>
  using IfIterator = std::enable_if_t<std::is_same_v<It, iterator>, bool>;

  static constexpr size_type npos = 0xFFFFFFFFu;

  // Construction; the forms taking a velaString share its block when they may.
  velaString() = default;
  velaString(const velaString& str);
  velaString(const velaString& str, size_type pos, size_type n);
  velaString(const char* s, size_type n);
  velaString(const char* s);
  velaString(size_type n, char c);
  velaString(const char* first, const char* last);
  ~velaString();

  velaString& operator=(const velaString& str) { return assign(str); }
  velaString& operator=(const char* s) { return assign(s); }
  velaString& operator=(char c) { return assign(1, c); }

  velaString& assign(const velaString& str) { return assign(str, 0, npos); }
  velaString& assign(const velaString& str, size_type pos, size_type n);
  velaString& assign(const char* s, size_type n);
  velaString& assign(const char* s) { return assign(s, length(s)); }
  velaString& assign(size_type n, char c);
  velaString& assign(const char* first, const char* last);

  velaString& operator+=(const velaString& str) { return append(str); }
  velaString& operator+=(const char* s) { return append(s); }
  velaString& operator+=(char c) { return append(1, c); }

  velaString& append(const velaString& str) { return append(str, 0, npos); }
  velaString& append(const velaString& str, size_type pos, size_type n);
  velaString& append(const char* s, size_type n);
  velaString& append(const char* s) { return append(s, length(s)); }
  velaString& append(size_type n, char c);
  velaString& append(const char* first, const char* last);

  velaString& insert(size_type pos, const velaString& str) { return insert(pos, str, 0, npos); }
  velaString& insert(size_type pos, const velaString& str, size_type pos2, size_type n);
  velaString& insert(size_type pos, const char* s, size_type n);
  velaString& insert(size_type pos, const char* s) { return insert(pos, s, length(s)); }
  velaString& insert(size_type pos, size_type n, char c);
  // The position forms take iterators of this string (templates, so that a
  // literal 0 means an index, never a null position).
  // Returns the position of the inserted character.
  template <typename It, IfIterator<It> = true>
  It insert(It it, char c) {
    size_type index = indexOf(it);
    insert(index, 1, c);
    return begin() + index;
  }
  template <typename It, IfIterator<It> = true>
  void insert(It it, size_type n, char c) {
    insert(indexOf(it), n, c);
  }
  template <typename It, IfIterator<It> = true>
  void insert(It it, const char* first, const char* last) {
    size_type index = indexOf(it);
    begin();
    insert(index, first, static_cast<size_type>(last - first));
  }

  velaString& erase(size_type pos = 0, size_type n = npos);
  // Both return the position now at the first erased index.
  template <typename It, IfIterator<It> = true>
  It erase(It it) {
    return erase(it, it + 1);
  }
  template <typename It, IfIterator<It> = true>
  It erase(It first, It last) {
    size_type index = indexOf(first);
    erase(index, static_cast<size_type>(last - first));
    return begin() + index;
  }

  velaString& replace(size_type pos, size_type len, const velaString& str) {
    return replace(pos, len, str, 0, npos);
  }
  velaString& replace(size_type pos, size_type len, const velaString& str, size_type pos2,
                      size_type count);
  velaString& replace(size_type pos, size_type len, const char* s, size_type count);
  velaString& replace(size_type pos, size_type len, const char* s) {
    return replace(pos, len, s, length(s));
  }
  velaString& replace(size_type pos, size_type len, size_type count, char c);
  template <typename It, IfIterator<It> = true>
  velaString& replace(It f, It l, const velaString& str) {
    return replace(indexOf(f), span(f, l), str);
  }
  template <typename It, IfIterator<It> = true>
  velaString& replace(It f, It l, const char* s, size_type n) {
    return replace(indexOf(f), span(f, l), s, n);
  }
  template <typename It, IfIterator<It> = true>
  velaString& replace(It f, It l, const char* s) {
    return replace(indexOf(f), span(f, l), s);
  }
  template <typename It, IfIterator<It> = true>
  velaString& replace(It f, It l, size_type n, char c) {
    return replace(indexOf(f), span(f, l), n, c);
  }
  template <typename It, IfIterator<It> = true>
  velaString& replace(It f, It l, const char* first, const char* last) {
    size_type index = indexOf(f);
    begin();
    return replace(index, span(f, l), first, span(first, last));
  }

  void resize(size_type n, char c);
  void resize(size_type n) { resize(n, '\0'); }
  void reserve(size_type n = 0);
  void swap(velaString& str);

  // The text; never null.
  const char* c_str() const;
  const char* data() const { return c_str(); }
  size_type length() const { return len_; }
  size_type size() const { return len_; }
  size_type capacity() const { return res_; }
  size_type max_size() const { return 0xFFFFFFFDu; }
  int empty() const { return len_ == 0; }
  allocator_type get_allocator() const { return allocator_; }
  // Copies up to n characters from pos into s (no NUL); the count copied.
  size_type copy(char* s, size_type n, size_type pos = 0) const;
  velaString substr(size_type pos = 0, size_type n = npos) const {
    return velaString(*this, pos, n);
  }

  reference at(size_type pos);
  const_reference at(size_type pos) const;
  reference operator[](size_type pos);
  const_reference operator[](size_type pos) const;

  iterator begin();
  const_iterator begin() const { return c_str(); }
  iterator end();
  const_iterator end() const { return c_str() + len_; }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

  size_type find(const velaString& str, size_type pos = 0) const {
    return find(pos, str.c_str(), str.len_);
  }
  size_type find(const char* s, size_type pos = 0) const { return find(pos, s, length(s)); }
  size_type find(size_type pos, const char* s, size_type n) const;
  size_type rfind(const velaString& str, size_type pos = npos) const {
    return rfind(str.c_str(), pos, str.len_);
  }
  size_type rfind(const char* s, size_type pos = npos) const { return rfind(s, pos, length(s)); }
  size_type rfind(const char* s, size_type pos, size_type n) const;
  size_type rfind(char c, size_type pos = npos) const { return rfind(&c, pos, 1); }
  size_type find_first_of(const velaString& str, size_type pos = 0) const {
    return find_first_of(str.c_str(), pos, str.len_);
  }
  size_type find_first_of(const char* s, size_type pos = 0) const {
    return find_first_of(s, pos, length(s));
  }
  size_type find_first_of(const char* s, size_type pos, size_type n) const;
  size_type find_first_of(char c, size_type pos = 0) const { return find(pos, &c, 1); }
  size_type find_last_of(const velaString& str, size_type pos = npos) const {
    return find_last_of(str.c_str(), pos, str.len_);
  }
  size_type find_last_of(const char* s, size_type pos = npos) const {
    return find_last_of(s, pos, length(s));
  }
  size_type find_last_of(const char* s, size_type pos, size_type n) const;
  size_type find_last_of(char c, size_type pos = npos) const { return rfind(&c, pos, 1); }
  size_type find_first_not_of(const velaString& str, size_type pos = 0) const {
    return find_first_not_of(str.c_str(), pos, str.len_);
  }
  size_type find_first_not_of(const char* s, size_type pos = 0) const {
    return find_first_not_of(s, pos, length(s));
  }
  size_type find_first_not_of(const char* s, size_type pos, size_type n) const;
  size_type find_first_not_of(char c, size_type pos = 0) const {
    return find_first_not_of(&c, pos, 1);
  }
  size_type find_last_not_of(const velaString& str, size_type pos = npos) const {
    return find_last_not_of(str.c_str(), pos, str.len_);
  }
  size_type find_last_not_of(const char* s, size_type pos = npos) const {
    return find_last_not_of(s, pos, length(s));
  }
  size_type find_last_not_of(const char* s, size_type pos, size_type n) const;
  size_type find_last_not_of(char c, size_type pos = npos) const {
    return find_last_not_of(&c, pos, 1);
  }

  // Results are -1, 0 or 1; characters compare as signed bytes.
  int compare(const velaString& str) const { return compare(0, len_, str.c_str(), str.len_); }
  int compare(const char* s) const { return compare(0, len_, s, length(s)); }
  int compare(size_type pos, size_type len, const velaString& str) const {
    return compare(pos, len, str.c_str(), str.len_);
  }
  int compare(size_type pos, size_type len, const velaString& str, size_type pos2,
              size_type count) const;
  int compare(size_type pos, size_type len, const char* s) const {
    return compare(pos, len, s, length(s));
  }
  int compare(size_type pos, size_type len, const char* s, size_type count) const;

  // Character traits of the class.
  static void assign(char& c1, const char& c2) { c1 = c2; }
  static bool Vela_eq(const char& c1, const char& c2) { return c1 == c2; }
  static bool lt(const char& c1, const char& c2) {
    return static_cast<signed char>(c1) < static_cast<signed char>(c2);
  }
  static int compare(const char* s1, const char* s2, size_type n);
  static size_type length(const char* s);
  static char* copy(char* d, const char* s, size_type n);
  static char* move(char* d, const char* s, size_type n);
  static const char* find(const char* s, size_type n, const char& c);
  static char* assign(char* s, size_type n, char c);
  static char to_char_type(const char& c) { return c; }
  static char to_int_type(const char& c) { return c; }
  static bool eq_int_type(const char& c1, const char& c2) { return c1 == c2; }
  static char eof() { return static_cast<char>(0xFF); }
  static char not_eof(const char& c) { return c == eof() ? 0 : c; }

 protected:
  // Length and range hooks; both do nothing.
  static void vela_Xlen() {}
  static void vela_Xran() {}

 private:
  static constexpr unsigned char kFrozen = 255;
  static constexpr unsigned char kMaxShare = 254;

  unsigned char& shareCount() const { return reinterpret_cast<unsigned char*>(ptr_)[-1]; }
  bool isShared() const;
  bool aliases(const char* s) const;
  bool tryShare(const velaString& str);
  void release();
  bool grow(size_type n, bool trim);
  bool copyBlock(size_type n);
  bool split();
  void freeze();
  void eos(size_type n) {
    len_ = n;
    ptr_[n] = '\0';
  }
  velaString& appendRaw(const char* s, size_type n);
  velaString& insertRaw(size_type p0, const char* s, size_type n);
  velaString& replaceRaw(size_type p0, size_type len, const char* s, size_type count);
  velaString& replaceFill(size_type p0, size_type len, size_type count, char c);
  // Makes room for count characters in place of len at p0; false when the
  // string was left as it was (or nothing is to be written).
  bool reshape(size_type p0, size_type len, size_type count);
  size_type indexOf(const char* it) const { return static_cast<size_type>(it - c_str()); }
  static size_type span(const char* first, const char* last) {
    return static_cast<size_type>(last - first);
  }

  velaCharAllocator allocator_;
  char* ptr_ = nullptr;
  size_type len_ = 0;
  size_type res_ = 0;
};

PYLLDCI_EXPORT velaString operator+(const velaString& l, const velaString& r);
PYLLDCI_EXPORT velaString operator+(const char* l, const velaString& r);
PYLLDCI_EXPORT velaString operator+(char l, const velaString& r);
PYLLDCI_EXPORT velaString operator+(const velaString& l, const char* r);
PYLLDCI_EXPORT velaString operator+(const velaString& l, char r);

inline bool operator==(const velaString& l, const velaString& r) { return l.compare(r) == 0; }
inline bool operator==(const char* l, const velaString& r) { return r.compare(l) == 0; }
inline bool operator==(const velaString& l, const char* r) { return l.compare(r) == 0; }
inline bool operator!=(const velaString& l, const velaString& r) { return l.compare(r) != 0; }
inline bool operator!=(const char* l, const velaString& r) { return r.compare(l) != 0; }
inline bool operator!=(const velaString& l, const char* r) { return l.compare(r) != 0; }
inline bool operator<(const velaString& l, const velaString& r) { return l.compare(r) < 0; }
inline bool operator<(const char* l, const velaString& r) { return r.compare(l) > 0; }
inline bool operator<(const velaString& l, const char* r) { return l.compare(r) < 0; }
inline bool operator>(const velaString& l, const velaString& r) { return l.compare(r) > 0; }
inline bool operator>(const char* l, const velaString& r) { return r.compare(l) < 0; }
inline bool operator>(const velaString& l, const char* r) { return l.compare(r) > 0; }
inline bool operator<=(const velaString& l, const velaString& r) { return l.compare(r) <= 0; }
inline bool operator<=(const char* l, const velaString& r) { return r.compare(l) >= 0; }
inline bool operator<=(const velaString& l, const char* r) { return l.compare(r) <= 0; }
inline bool operator>=(const velaString& l, const velaString& r) { return l.compare(r) >= 0; }
inline bool operator>=(const char* l, const velaString& r) { return r.compare(l) <= 0; }
inline bool operator>=(const velaString& l, const char* r) { return l.compare(r) >= 0; }
