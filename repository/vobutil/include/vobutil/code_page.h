// Code pages named by text and converters between them and UTF-16. UTF-8
// (id 57352) and UTF-16 (ids -1 little-endian, -2 big-endian) are handled
// here; every other code page goes through the national-language service.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "cwo/nls1.h"
#include "vobutil/allocation.h"
#include "vobutil_export.h"

inline constexpr int32_t VOB_CP_UTF16 = -1;
inline constexpr int32_t VOB_CP_UTF16BE = -2;
inline constexpr int32_t VOB_CP_UTF8 = 57352;

// One entry of the process-wide code-page table; valid for the life of the
// process.
struct VobCodePage {
  int32_t id;
  std::u16string name;
};

// The result of a conversion: text of `length` units followed by a 0 unit.
// `substitutions` counts the input sequences that the conversion replaced
// (invalid or cut input by U+FFFD, characters the target lacks by its
// substitution character); 0 for a lossless conversion. Ownership moves
// with the buffer.
template <typename T>
class VobAutoBuffer {
 public:
  VobAutoBuffer() = default;
  VobAutoBuffer(T* data, uint32_t length, bool owns) : data_(data), length_(length), owns_(owns) {}
  VobAutoBuffer(VobAutoBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        length_(std::exchange(other.length_, 0)),
        owns_(std::exchange(other.owns_, false)),
        substitutions_(std::exchange(other.substitutions_, 0)) {}
  VobAutoBuffer& operator=(VobAutoBuffer&& other) noexcept {
    if (this != &other) {
      if (owns_) vobFree(data_);
      data_ = std::exchange(other.data_, nullptr);
      length_ = std::exchange(other.length_, 0);
      owns_ = std::exchange(other.owns_, false);
      substitutions_ = std::exchange(other.substitutions_, 0);
    }
    return *this;
  }
  VobAutoBuffer(const VobAutoBuffer&) = delete;
  VobAutoBuffer& operator=(const VobAutoBuffer&) = delete;
  ~VobAutoBuffer() {
    if (owns_) vobFree(data_);
  }

  // Room for `units` units and a terminator, owned.
  static VobAutoBuffer allocate(size_t units) {
    auto* data = static_cast<T*>(vobMalloc((units + 1) * sizeof(T)));
    data[0] = T(0);
    return VobAutoBuffer(data, 0, true);
  }

  T* data() const { return data_; }
  uint32_t length() const { return length_; }
  void setLength(uint32_t length) { length_ = length; }
  bool owns() const { return owns_; }
  uint32_t substitutions() const { return substitutions_; }
  void setSubstitutions(uint32_t count) { substitutions_ = count; }
  std::basic_string<T> str() const {
    return data_ ? std::basic_string<T>(data_, length_) : std::basic_string<T>();
  }

 private:
  T* data_ = nullptr;
  uint32_t length_ = 0;
  bool owns_ = false;
  uint32_t substitutions_ = 0;
};

// The table entry for a name (case ignored), or null when the name is
// unknown. A null or empty name gives the process code page. A name not yet
// in the table whose multibyte form exceeds 32 bytes raises VOBRC_NLS_ERROR.
VOBUTIL_EXPORT const VobCodePage* vobGetCodePage(const char16_t* name);

class VOBUTIL_EXPORT VobNls {
 public:
  VobNls() : VobNls(nullptr) {}
  // Raises VOBRC_NLS_ERROR for an unknown name.
  explicit VobNls(const char16_t* codePageName);
  ~VobNls();
  VobNls(const VobNls&) = delete;
  VobNls& operator=(const VobNls&) = delete;

  // Lengths below 0 measure up to the first 0 byte (unit).
  VobAutoBuffer<char16_t> toUnicode(const char* text, int32_t length) const;
  VobAutoBuffer<char> fromUnicode(const char16_t* text, int32_t length) const;

  std::u16string getCodePage() const;
  int32_t getCodePageId() const { return codePage_->id; }
  bool isUtf8() const { return codePage_->id == VOB_CP_UTF8; }
  bool isUtf16() const { return codePage_->id == VOB_CP_UTF16 || codePage_->id == VOB_CP_UTF16BE; }
  int32_t getMaxByteLen() const;
  int32_t getMinByteLen() const;
  bool isEbcdicBased() const;
  int32_t getLastError() const;

  static bool isNativeUtf16(const char16_t* codePageName);
  static const char* getErrorMsg(int32_t nlsError);

 private:
  NLS1_Locale* locale_ = nullptr;
  const VobCodePage* codePage_ = nullptr;
};

// A new locale of the service for the code page; the caller releases it
// with GCReleaseLocale. Raises VOBRC_NLS_ERROR on failure.
VOBUTIL_EXPORT NLS1_Locale* vobNlsGetLocale(int32_t codePageId);
VOBUTIL_EXPORT VobAutoBuffer<char16_t> vobNlsGetLocaleTextInfoU(NLS1_Locale* locale, int32_t item);
VOBUTIL_EXPORT VobAutoBuffer<char> vobNlsGetLocaleTextInfo(NLS1_Locale* locale, int32_t item);
VOBUTIL_EXPORT int32_t vobNlsGetMaxByteLen(NLS1_Locale* locale);
VOBUTIL_EXPORT int32_t vobNlsGetMinByteLen(NLS1_Locale* locale);
// A null text gives an empty buffer that owns nothing.
VOBUTIL_EXPORT VobAutoBuffer<char16_t> vobNlsToUnicode(const char* text, int32_t length,
                                                       NLS1_Locale* locale);
VOBUTIL_EXPORT VobAutoBuffer<char> vobNlsFromUnicode(const char16_t* text, int32_t length,
                                                     NLS1_Locale* locale);
