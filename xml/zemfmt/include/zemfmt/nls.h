// ZemNls: the code-page converter of the record engine. It binds one
// single-byte code page of the national-language service and converts text
// between it and UTF-16, one code unit per byte. A converter without a code
// page ("native") binds the native record code page: windows-1252, or the
// single-byte page that ZEM_NATIVE_RECORD_CODEPAGE names. A code page that
// cannot be bound leaves its error in the converter (getError) instead of
// raising. Conversions report text the code page cannot hold.
#pragma once
#include <cstdint>
#include <string>

#include "cwo/nls1.h"
#include "vobutil/fast_heap.h"
#include "vobutil/uni_string.h"
#include "zemmdr_export.h"
#include "zemutil/error_code.h"

class ZemDataBuffer;
class ZemNlsByteTable;

// The setting that names the native record code page, and its default.
inline constexpr const char* ZEM_NATIVE_RECORD_CODEPAGE = "ZEM_NATIVE_RECORD_CODEPAGE";
inline constexpr const char* ZEM_DEFAULT_NATIVE_CODEPAGE = "windows-1252";

// The name of the native record code page as the setting gives it now.
ZEMMDR_EXPORT const char* zemNativeRecordCodePage();

class ZEMMDR_EXPORT ZemNls : public VobFastHeapBase {
 public:
  // The native converter.
  ZemNls();
  // A converter for the named code page; null or empty: native.
  explicit ZemNls(const char16_t* codePage);
  explicit ZemNls(const std::u16string& codePage);
  explicit ZemNls(const char* codePage);
  explicit ZemNls(const std::string& codePage);
  ZemNls(const ZemNls&) = delete;
  ZemNls& operator=(const ZemNls&) = delete;
  virtual ~ZemNls();

  // A converter on the heap (the global heap when empty) that shares this
  // one's locale; it must not outlive this converter.
  ZemNls* clone(const VobFastHeapRef& heap) const;

  // The locale's code page is ASCII based (not EBCDIC).
  bool isAsciiBased() const;
  ZemErrorCode getError() const { return error_; }
  bool isError() const { return error_.isError() != 0; }
  bool isNative() const { return native_; }
  NLS1_Locale* getLocale() const { return locale_; }
  // The name as given (at most 64 characters); empty for the native one.
  const char* getCodePage() const { return codePage_; }
  int32_t getMaxByteLen() const { return 1; }

  // The id of a code page name; 29 "Unsupported codepage" when unknown.
  static ZemErrorCode getCodePageId(int32_t& id, const char* name);

  // Conversions with a locale. A negative length means up to the
  // terminating zero. Characters that do not convert give
  // ZEMEC_CODEPAGE_FAILED; what converted is kept.
  static ZemErrorCode toUnicode(ZemDataBuffer& out, const char* text, int32_t length,
                                NLS1_Locale* locale, bool addMark);
  static ZemErrorCode toUnicode(VobUniString& out, const char* text, int32_t length,
                                NLS1_Locale* locale);
  static ZemErrorCode toUnicode(std::u16string& out, const char* text, int32_t length,
                                NLS1_Locale* locale);
  static ZemErrorCode fromUnicode(ZemDataBuffer& out, const char16_t* text, int32_t length,
                                  NLS1_Locale* locale, bool removeMark);
  static ZemErrorCode fromUnicode(std::string& out, const char16_t* text, int32_t length,
                                  NLS1_Locale* locale);

  // The same with this converter's locale.
  ZemErrorCode toUnicode(std::u16string& out, const char* text, int32_t length) const;
  ZemErrorCode toUnicode(std::u16string& out, const std::string& text) const;
  ZemErrorCode toUnicode(VobUniString& out, const char* text, int32_t length) const;
  ZemErrorCode toUnicode(VobUniString& out, const std::string& text) const;
  ZemErrorCode toUnicode(ZemDataBuffer& out, const char* text, int32_t length, bool addMark) const;
  ZemErrorCode fromUnicode(std::string& out, const char16_t* text, int32_t length) const;
  ZemErrorCode fromUnicode(std::string& out, const VobUniString& text) const;
  ZemErrorCode fromUnicode(ZemDataBuffer& out, const char16_t* text, int32_t length,
                           bool removeMark) const;

  // The UTF-16 byte-order mark in the machine's byte order.
  static void setMark(void* twoBytes);
  // Skips a leading mark: the pointer moves one unit, the length (bytes)
  // loses 2. Texts shorter than 2 bytes or without a mark stay.
  static void removeMark(const char16_t*& text, int32_t& lengthInBytes);

 protected:
  // Binds the named code page; null or empty binds the native one.
  void init(const char* codePage);
  // Records the name without binding it (the XML converter).
  void setNameOnly(const char* codePage);

 private:
  // A clone: the source's fields, sharing its locale.
  ZemNls(const ZemNls& source, bool shared);
  void bind(const char* codePage);

  NLS1_Locale* locale_ = nullptr;
  // The bound code page's tables: text they cover skips the converter.
  const ZemNlsByteTable* table_ = nullptr;
  // Asked of the code-page service once, when the page is bound.
  bool asciiBased_ = false;
  char codePage_[65] = {};
  bool native_ = false;
  ZemErrorCode error_;
  bool shared_ = false;
};

// The converter of XML text: it only records the code page name and
// leaves the conversion to the XML parser.
class ZEMMDR_EXPORT ZemNlsXml : public ZemNls {
 public:
  ZemNlsXml() = default;
  explicit ZemNlsXml(const char* codePage);
};
