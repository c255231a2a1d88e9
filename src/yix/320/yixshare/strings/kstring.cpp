#include "yixshr/kstring.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "oslayer/ascii_text.h"

namespace {

constexpr size_t kPrintfBuffer = 1028;

char* copyOf(const char* text, int length) {
  char* block = new char[length + 1];
  std::memcpy(block, text, length);
  block[length] = '\0';
  return block;
}

}  // namespace

KString::KString(const char* text) {
  if (text && *text) {
    length_ = static_cast<int32_t>(std::strlen(text));
    text_ = copyOf(text, length_);
  }
}

KString::KString(const KString& other) {
  if (other.length_ > 0 && other.text_) {
    length_ = other.length_;
    text_ = copyOf(other.text_, length_);
  }
}

KString::KString(const char* text, int n) {
  if (!text || n <= 0) return;
  text_ = new char[n + 1]();
  std::strncpy(text_, text, n);
  text_[n] = '\0';
  length_ = n;
}

KString::KString(char c, int n) {
  if (n < 0) n = 0;
  text_ = new char[n + 1];
  std::memset(text_, c, n);
  text_[n] = '\0';
  length_ = n;
}

KString::~KString() { delete[] text_; }

void KString::Empty() {
  delete[] text_;
  text_ = nullptr;
  length_ = 0;
}

KString::operator const char*() const { return text_ ? text_ : ""; }

char KString::GetAt(int i) const {
  if (!text_ || i < 0 || i >= length_) return '\0';
  return text_[i];
}

KString& KString::operator=(const char* text) {
  if (!text || !*text) {
    Empty();
    return *this;
  }
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  if (text_ && length == length_) {
    // memmove: the text may be a part of this string's own block.
    std::memmove(text_, text, length);
    return *this;
  }
  char* block = copyOf(text, length);
  delete[] text_;
  text_ = block;
  length_ = length;
  return *this;
}

KString& KString::operator=(const KString& other) {
  if (this == &other) return *this;
  if (other.length_ <= 0 || !other.text_) {
    Empty();
  } else if (text_ && other.length_ == length_) {
    std::memmove(text_, other.text_, length_);
  } else {
    char* block = copyOf(other.text_, other.length_);
    delete[] text_;
    text_ = block;
    length_ = other.length_;
  }
  return *this;
}

KString& KString::operator+=(const char* text) {
  if (!text || !*text) return *this;
  const int32_t added = static_cast<int32_t>(std::strlen(text));
  char* block = new char[length_ + added + 1];
  if (length_ > 0) std::memcpy(block, text_, length_);
  std::memcpy(block + length_, text, added);
  block[length_ + added] = '\0';
  delete[] text_;
  text_ = block;
  length_ += added;
  return *this;
}

bool KString::operator==(const char* text) const {
  if (text_) return text && std::strcmp(text_, text) == 0;
  return length_ == 0 && (!text || !*text);
}

bool KString::operator==(char* text) const {
  if (!text_ && !text) return true;
  if (!text_ || !text) return false;
  return osl::asciiCaseCompare(text_, text) == 0;
}

void KString::Printf(const char* format, ...) {
  if (!format) {
    Empty();
    return;
  }
  char buffer[kPrintfBuffer];
  buffer[0] = '\0';
  va_list args;
  va_start(args, format);
  // vsnprintf never writes past the buffer: a longer text is cut.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  *this = buffer;
}

void KString::Concatenate(const char* a, int lenA, const char* b, int lenB) {
  Empty();
  if (lenA < 0) lenA = 0;
  if (lenB < 0) lenB = 0;
  if (lenA + lenB <= 0) return;
  text_ = new char[lenA + lenB + 1];
  if (lenA > 0) std::memcpy(text_, a, lenA);
  if (lenB > 0) std::memcpy(text_ + lenA, b, lenB);
  text_[lenA + lenB] = '\0';
  length_ = lenA + lenB;
}

namespace {

// Concatenate is protected: the free operators reach it through this.
class Joined : public KString {
 public:
  Joined(const char* a, const char* b) {
    Concatenate(a, static_cast<int>(std::strlen(a)), b, static_cast<int>(std::strlen(b)));
  }
};

}  // namespace

KString operator+(const KString& a, const KString& b) { return Joined(a, b); }
KString operator+(const KString& a, const char* b) { return Joined(a, b ? b : ""); }
KString operator+(const char* a, const KString& b) { return Joined(a ? a : "", b); }
