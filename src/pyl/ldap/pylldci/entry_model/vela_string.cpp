// Block management, edits and searches of velaString.
#include "pylldci/entry_model/vela_string.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using size_type = velaString::size_type;
constexpr size_type npos = velaString::npos;

const char kEmptyText[1] = {'\0'};

// Writable positions outside the text land here and are reset on each use,
// so a stray write through them harms nobody.
char& scratchChar() {
  // One character per thread lets the reset run without racing other threads. A further call in
  // the same thread clears what was written through an earlier reference.
  thread_local char scratch;
  scratch = '\0';
  return scratch;
}

// A private copy of characters that lie inside the string being changed, so
// that moving or reallocating its block cannot pull them away.
class DetachedSource {
 public:
  // The copy is made before the caller touches its block. If that allocation fails, text_ becomes
  // null and ok() tells the caller to stop while its string is still unchanged.
  DetachedSource(const char* s, size_type n, bool needed) : text_(s) {
    if (needed && n > 0) {
      copy_.reset(new (std::nothrow) char[n]);
      if (copy_) std::memcpy(copy_.get(), s, n);
      text_ = copy_.get();
    }
  }
  const char* text() const { return text_; }
  bool ok() const { return text_ != nullptr; }

 private:
  std::unique_ptr<char[]> copy_;
  const char* text_;
};

// Whether growing by n from len would reach npos.
bool overflows(size_type len, uint64_t n) { return uint64_t{len} + n >= npos; }

}  // namespace

// ---- block management ------------------------------------------------------

bool velaString::isShared() const {
  if (!ptr_) return false;
  // The count covers the owners beyond the first: 0 means one owner, 2 means three. kFrozen is a
  // marker and no count, so a frozen block belongs to a single string.
  unsigned char c = std::atomic_ref<unsigned char>(shareCount()).load();
  return c != 0 && c != kFrozen;
}

// Tells whether s points into this string's block, from the count byte at ptr_ - 1 to its end.
// std::less_equal is used because it orders pointers into unrelated blocks too, which the built-in
// operator does not promise.
bool velaString::aliases(const char* s) const {
  std::less_equal<const char*> le;
  return ptr_ && s && le(ptr_ - 1, s) && le(s, ptr_ + res_ + 1);
}

bool velaString::tryShare(const velaString& str) {
  if (!str.ptr_) return false;
  std::atomic_ref<unsigned char> count(str.shareCount());
  unsigned char c = count.load();
  // A failed exchange reloads c, so the limit is tested against the current count each time round.
  // release() waits until the exchange has succeeded; after a refusal this string still has its
  // old block and assign() can go on to copy.
  while (c < kMaxShare) {
    if (count.compare_exchange_weak(c, static_cast<unsigned char>(c + 1))) {
      release();
      ptr_ = str.ptr_;
      len_ = str.len_;
      res_ = str.res_;
      return true;
    }
  }
  return false;
}

// Gives up this string's claim and frees the block if nobody else holds it. With three owners the
// first two releases take the count from 2 to 0, and the third deallocates. In either case the
// string ends up without a block.
void velaString::release() {
  if (ptr_) {
    std::atomic_ref<unsigned char> count(shareCount());
    unsigned char c = count.load();
    for (;;) {
      if (c == 0 || c == kFrozen) {
        allocator_.deallocate(ptr_ - 1, res_ + 2);
        break;
      }
      if (count.compare_exchange_weak(c, static_cast<unsigned char>(c - 1))) break;
    }
  }
  ptr_ = nullptr;
  len_ = 0;
  res_ = 0;
}

bool velaString::copyBlock(size_type n) {
  // Rounding leaves fewer distinct block sizes: n = 5 asks for 31 + 2 = 33 bytes, n = 100 for 127
  // + 2 = 129. The extra two hold the share count and the terminator. If the rounded size exceeds
  // max_size(), exactly n + 2 is requested.
  uint64_t rounded = uint64_t{n | 31u} + 2;
  uint64_t bytes = rounded > max_size() ? uint64_t{n} + 2 : rounded;
  char* block = allocator_.allocate(static_cast<size_type>(bytes));
  if (!block) return false;
  // The old text must be copied before release(), which may free it and sets len_ to 0; kept
  // preserves the length for eos().
  size_type kept = std::min(len_, n);
  if (kept > 0) copy(block + 1, ptr_, kept);
  release();
  ptr_ = block + 1;
  // A new block has one owner and is not frozen, even if the old one was, because references
  // handed out earlier point into the old block.
  shareCount() = 0;
  res_ = n;
  eos(kept);
  return true;
}

// Makes the block private with room for n characters. True means the caller may write them, so n
// == 0 gives false although the string was emptied as asked. Without trim the old text survives up
// to n characters; with trim the caller is about to overwrite it, so it may be dropped.
bool velaString::grow(size_type n, bool trim) {
  if (n > max_size()) {
    vela_Xlen();
    return false;
  }
  if (isShared()) {
    if (n == 0) {
      // The other owners still need the block, so only this string's claim is taken back.
      std::atomic_ref<unsigned char>(shareCount()).fetch_sub(1);
      ptr_ = nullptr;
      len_ = res_ = 0;
      return false;
    }
    return copyBlock(n);
  }
  if (n == 0) {
    if (trim)
      release();
    else if (ptr_)
      eos(0);
    return false;
  }
  if (trim) {
    // A private block of at most 31 characters is reused if n fits; a larger one is dropped so
    // that a short text does not hold on to it. As release() sets len_ to 0, copyBlock() has
    // nothing to carry over, and a source inside the old block must have been detached beforehand.
    if (res_ > 31 || res_ < n) {
      release();
      return copyBlock(n);
    }
    return true;
  }
  return res_ < n ? copyBlock(n) : true;
}

// Unsharing keeps the whole text, embedded NULs included.
bool velaString::split() { return isShared() ? copyBlock(len_) : true; }

// Runs before a writable reference or pointer is handed out, since later writes through it cannot
// be noticed. The block is first made private and then marked, which makes tryShare() refuse it,
// so later copies receive their own text.
void velaString::freeze() {
  if (isShared()) grow(len_, false);
  if (ptr_) std::atomic_ref<unsigned char>(shareCount()).store(kFrozen);
}

// ---- construction and assignment --------------------------------------------

velaString::velaString(const velaString& str) { assign(str, 0, npos); }
velaString::velaString(const velaString& str, size_type pos, size_type n) { assign(str, pos, n); }
velaString::velaString(const char* s, size_type n) { assign(s, n); }
velaString::velaString(const char* s) { assign(s); }
velaString::velaString(size_type n, char c) { assign(n, c); }
velaString::velaString(const char* first, const char* last) { assign(first, last); }
velaString::~velaString() { release(); }

velaString& velaString::assign(const velaString& str, size_type pos, size_type n) {
  if (pos > str.len_) {
    vela_Xran();
    return *this;
  }
  size_type m = std::min(n, str.len_ - pos);
  if (&str == this) {
    // Cutting the tail before the head keeps pos valid: "abcdef" with pos 1 and n 3 becomes "abcd"
    // and then "bcd".
    erase(pos + m);
    return erase(0, pos);
  }
  // Owners of a block share its start and length, so just a whole text can be shared. A part, an
  // empty text or a refused share takes the copying path below.
  if (m > 0 && m == str.len_ && tryShare(str)) return *this;
  // str may be another object that shares this very block, so comparing addresses of the objects
  // is not enough.
  DetachedSource source(str.c_str() + pos, m, aliases(str.c_str()));
  if (source.ok() && grow(m, true)) {
    copy(ptr_, source.text(), m);
    eos(m);
  }
  return *this;
}

velaString& velaString::assign(const char* s, size_type n) {
  if (!s) n = 0;
  DetachedSource source(s, n, aliases(s));
  if (source.ok() && grow(n, true)) {
    copy(ptr_, source.text(), n);
    eos(n);
  }
  return *this;
}

velaString& velaString::assign(size_type n, char c) {
  if (n == npos) {
    vela_Xlen();
    return *this;
  }
  if (grow(n, true)) {
    assign(ptr_, n, c);
    eos(n);
  }
  return *this;
}

velaString& velaString::assign(const char* first, const char* last) {
  begin();
  return assign(first, static_cast<size_type>(last - first));
}

// ---- append and insert --------------------------------------------------------

velaString& velaString::append(const velaString& str, size_type pos, size_type n) {
  if (pos > str.len_) {
    vela_Xran();
    return *this;
  }
  return appendRaw(str.c_str() + pos, std::min(n, str.len_ - pos));
}

velaString& velaString::append(const char* s, size_type n) { return appendRaw(s, s ? n : 0); }

velaString& velaString::appendRaw(const char* s, size_type n) { return insertRaw(len_, s, n); }

velaString& velaString::append(size_type n, char c) { return insert(len_, n, c); }

velaString& velaString::append(const char* first, const char* last) {
  begin();
  return append(first, static_cast<size_type>(last - first));
}

velaString& velaString::insert(size_type pos, const velaString& str, size_type pos2, size_type n) {
  if (pos > len_ || pos2 > str.len_) {
    vela_Xran();
    return *this;
  }
  return insertRaw(pos, str.c_str() + pos2, std::min(n, str.len_ - pos2));
}

velaString& velaString::insert(size_type pos, const char* s, size_type n) {
  return insertRaw(pos, s, s ? n : 0);
}

velaString& velaString::insertRaw(size_type p0, const char* s, size_type n) {
  if (p0 > len_) {
    vela_Xran();
    return *this;
  }
  // Checked before len_ + n is formed as a size_type, where a wrapped sum would request too small
  // a block. A length equal to npos is refused too, as npos means "not found".
  if (overflows(len_, n)) {
    vela_Xlen();
    return *this;
  }
  if (n == 0) return *this;
  DetachedSource source(s, n, aliases(s));
  if (!source.ok() || !grow(len_ + n, false)) return *this;
  // The tail has to move before the new text is written over its place. For "cdcd" with its own
  // "cd" inserted at 1, the tail "dcd" moves from 1 to 3 and the copy completes "ccddcd".
  move(ptr_ + p0 + n, ptr_ + p0, len_ - p0);
  copy(ptr_ + p0, source.text(), n);
  eos(len_ + n);
  return *this;
}

velaString& velaString::insert(size_type pos, size_type n, char c) {
  if (pos > len_) {
    vela_Xran();
    return *this;
  }
  if (overflows(len_, n)) {
    vela_Xlen();
    return *this;
  }
  if (n == 0 || !grow(len_ + n, false)) return *this;
  move(ptr_ + pos + n, ptr_ + pos, len_ - pos);
  assign(ptr_ + pos, n, c);
  eos(len_ + n);
  return *this;
}

// ---- erase and replace ---------------------------------------------------------

velaString& velaString::erase(size_type pos, size_type n) {
  if (pos > len_) {
    vela_Xran();
    return *this;
  }
  // The characters are moved within the block, so it must be private first or the other owners
  // would see the edit.
  if (!split()) return *this;
  n = std::min(n, len_ - pos);
  if (n == 0) return *this;
  size_type newLength = len_ - n;
  move(ptr_ + pos, ptr_ + pos + n, newLength - pos);
  // The shorter text fits the present block, so nothing is reallocated. For a new length of 0
  // grow() writes the terminator itself and gives false; the block is kept for later use.
  if (grow(newLength, false)) eos(newLength);
  return *this;
}

velaString& velaString::replace(size_type pos, size_type len, const velaString& str, size_type pos2,
                                size_type count) {
  if (pos > len_ || pos2 > str.len_) {
    vela_Xran();
    return *this;
  }
  return replaceRaw(pos, len, str.c_str() + pos2, std::min(count, str.len_ - pos2));
}

velaString& velaString::replace(size_type pos, size_type len, const char* s, size_type count) {
  return replaceRaw(pos, len, s, s ? count : 0);
}

velaString& velaString::replace(size_type pos, size_type len, size_type count, char c) {
  return replaceFill(pos, len, count, c);
}

velaString& velaString::replaceRaw(size_type p0, size_type len, const char* s, size_type count) {
  // Must precede reshape(), which shifts the tail and may replace the block that s points into.
  DetachedSource source(s, count, aliases(s));
  if (source.ok() && reshape(p0, len, count)) copy(ptr_ + p0, source.text(), count);
  return *this;
}

velaString& velaString::replaceFill(size_type p0, size_type len, size_type count, char c) {
  if (reshape(p0, len, count)) assign(ptr_ + p0, count, c);
  return *this;
}

// Turns the len characters at p0 into a gap of count characters and sets the new length; the
// caller fills the gap when the result is true. False also covers the case where no characters are
// left to write.
bool velaString::reshape(size_type p0, size_type len, size_type count) {
  if (p0 > len_) {
    vela_Xran();
    return false;
  }
  len = std::min(len, len_ - p0);
  if (overflows(len_ - len, count)) {
    vela_Xlen();
    return false;
  }
  if (!split()) return false;
  size_type tail = len_ - p0 - len;
  // A shorter replacement pulls the tail left at once, while a longer one has to wait until grow()
  // has made room. Replacing 1 character of "ccddcd" at 0 by 2 grows the text to 7, then moves the
  // 5-character tail from 1 to 2.
  if (count < len) move(ptr_ + p0 + count, ptr_ + p0 + len, tail);
  if (len == 0 && count == 0) return false;
  size_type newLength = len_ - len + count;
  if (!grow(newLength, false)) {
    if (ptr_) eos(newLength);
    return false;
  }
  if (count > len) move(ptr_ + p0 + count, ptr_ + p0 + len, tail);
  eos(newLength);
  return true;
}

// ---- size control ------------------------------------------------------------

void velaString::resize(size_type n, char c) {
  if (n <= len_)
    erase(n);
  else
    append(n - len_, c);
}

// Never shrinks: a request at or below the present capacity does nothing.
void velaString::reserve(size_type n) {
  if (res_ < n) grow(n, false);
}

// Each block keeps its number of owners, so no share count changes, and pointers into a text now
// belong to the other string.
void velaString::swap(velaString& str) {
  std::swap(ptr_, str.ptr_);
  std::swap(len_, str.len_);
  std::swap(res_, str.res_);
}

// ---- access ----------------------------------------------------------------------

const char* velaString::c_str() const { return ptr_ ? ptr_ : kEmptyText; }

velaString::size_type velaString::copy(char* s, size_type n, size_type pos) const {
  if (pos > len_) {
    vela_Xran();
    return 0;
  }
  n = std::min(n, len_ - pos);
  // No terminator is written to s; the caller has to use the returned count.
  if (n > 0) copy(s, ptr_ + pos, n);
  return n;
}

velaString::reference velaString::at(size_type pos) {
  if (pos >= len_) {
    vela_Xran();
    return scratchChar();
  }
  freeze();
  return ptr_[pos];
}

velaString::const_reference velaString::at(size_type pos) const {
  if (pos >= len_) {
    vela_Xran();
    return kEmptyText[0];
  }
  return ptr_[pos];
}

velaString::reference velaString::operator[](size_type pos) {
  // A position equal to the length is accepted here and refers to the terminator, whereas at()
  // rejects it.
  if (pos > len_ || !ptr_) return scratchChar();
  freeze();
  return ptr_[pos];
}

velaString::const_reference velaString::operator[](size_type pos) const {
  return (pos > len_ || !ptr_) ? kEmptyText[0] : ptr_[pos];
}

velaString::iterator velaString::begin() {
  freeze();
  return ptr_ ? ptr_ : &scratchChar();
}

// Without a block, begin() gives the thread's scratch character and len_ is 0, so both ends
// coincide and a loop runs zero times.
velaString::iterator velaString::end() { return begin() + len_; }

// ---- searches ----------------------------------------------------------------------

velaString::size_type velaString::find(size_type pos, const char* s, size_type n) const {
  if (n == 0) return pos <= len_ ? pos : npos;
  // Testing pos first keeps len_ - pos from wrapping around.
  if (pos >= len_ || n > len_ - pos) return npos;
  const char* text = c_str();
  size_type last = len_ - n;
  // Jumps to the next occurrence of the first character, then compares the rest. For "ab" in
  // "aab", last is 1: the hit at 0 fails on its second character, and the search resumes at 1 and
  // succeeds.
  for (size_type i = pos; i <= last;) {
    const char* hit = find(text + i, last - i + 1, s[0]);
    if (!hit) return npos;
    i = static_cast<size_type>(hit - text);
    if (compare(hit + 1, s + 1, n - 1) == 0) return i;
    ++i;
  }
  return npos;
}

velaString::size_type velaString::rfind(const char* s, size_type pos, size_type n) const {
  if (n == 0) return std::min(pos, len_);
  if (n > len_) return npos;
  const char* text = c_str();
  // Starts at the last place where the pattern still fits. The index is unsigned, so 0 must be
  // tested before the decrement; going below it would wrap around.
  for (size_type i = std::min(pos, len_ - n);; --i) {
    if (compare(text + i, s, n) == 0) return i;
    if (i == 0) return npos;
  }
}

velaString::size_type velaString::find_first_of(const char* s, size_type pos, size_type n) const {
  if (n == 0 || pos >= len_) return npos;
  for (size_type i = pos; i < len_; ++i)
    if (find(s, n, ptr_[i])) return i;
  return npos;
}

velaString::size_type velaString::find_last_of(const char* s, size_type pos, size_type n) const {
  if (n == 0 || len_ == 0) return npos;
  for (size_type i = std::min(pos, len_ - 1);; --i) {
    if (find(s, n, ptr_[i])) return i;
    if (i == 0) return npos;
  }
}

velaString::size_type velaString::find_first_not_of(const char* s, size_type pos,
                                                    size_type n) const {
  // An empty set excludes no character, so the search then returns pos itself, as long as it lies
  // inside the text.
  if (pos >= len_) return npos;
  for (size_type i = pos; i < len_; ++i)
    if (!find(s, n, ptr_[i])) return i;
  return npos;
}

velaString::size_type velaString::find_last_not_of(const char* s, size_type pos,
                                                   size_type n) const {
  if (len_ == 0) return npos;
  for (size_type i = std::min(pos, len_ - 1);; --i) {
    if (!find(s, n, ptr_[i])) return i;
    if (i == 0) return npos;
  }
}

// ---- comparison ----------------------------------------------------------------------

int velaString::compare(size_type pos, size_type len, const velaString& str, size_type pos2,
                        size_type count) const {
  if (pos2 > str.len_) {
    vela_Xran();
    pos2 = str.len_;
  }
  return compare(pos, len, str.c_str() + pos2, std::min(count, str.len_ - pos2));
}

int velaString::compare(size_type pos, size_type len, const char* s, size_type count) const {
  // A bad position is reported and then clamped to the end, so the comparison goes on with an
  // empty part and still returns an order.
  if (pos > len_) {
    vela_Xran();
    pos = len_;
  }
  if (!s) count = 0;
  len = std::min(len, len_ - pos);
  int r = compare(c_str() + pos, s, std::min(len, count));
  if (r != 0) return r;
  // Reached when the common part is equal; the longer side is then the greater one, so "abc"
  // against "ab" gives 1.
  return len < count ? -1 : (len > count ? 1 : 0);
}

// ---- character traits --------------------------------------------------------------------

int velaString::compare(const char* s1, const char* s2, size_type n) {
  // lt() decides the order at the first difference, which keeps it signed; memcmp() would compare
  // the bytes as unsigned.
  for (size_type i = 0; i < n; ++i)
    if (s1[i] != s2[i]) return lt(s1[i], s2[i]) ? -1 : 1;
  return 0;
}

velaString::size_type velaString::length(const char* s) {
  return s ? static_cast<size_type>(std::strlen(s)) : 0;
}

char* velaString::copy(char* d, const char* s, size_type n) {
  if (n > 0) std::memmove(d, s, n);
  return d;
}

char* velaString::move(char* d, const char* s, size_type n) {
  // memmove() is required because edits shift a tail onto itself. The length test keeps a null
  // pointer from reaching it when there is nothing to move.
  if (n > 0) std::memmove(d, s, n);
  return d;
}

const char* velaString::find(const char* s, size_type n, const char& c) {
  return n > 0 ? static_cast<const char*>(std::memchr(s, c, n)) : nullptr;
}

char* velaString::assign(char* s, size_type n, char c) {
  if (n > 0) std::memset(s, c, n);
  return s;
}

// ---- free operators ------------------------------------------------------------------------

velaString operator+(const velaString& l, const velaString& r) { return velaString(l).append(r); }
// append() returns a reference to the temporary, so the result is copy-constructed from it. It can
// join the temporary's block before the temporary gives up its claim, which avoids a second copy
// of the text.
velaString operator+(const char* l, const velaString& r) { return velaString(l).append(r); }
// The arguments 1 and l select the count-and-character constructor, giving a string of one
// character to append to.
velaString operator+(char l, const velaString& r) { return velaString(1, l).append(r); }
velaString operator+(const velaString& l, const char* r) { return velaString(l).append(r); }
velaString operator+(const velaString& l, char r) { return velaString(l).append(1, r); }
