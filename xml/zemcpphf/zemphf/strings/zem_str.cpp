/*
 * Implements ZemStr as a handle on a reference-counted ZemStrImpl, which supplies the native,
 * UTF-8 and UTF-16 forms of one text. Constructors from a pointer wrap the caller's text without
 * copying it, so that text must outlive the handle and its plain copies; constructors from string
 * objects, and copy(), give a handle with its own text. A null impl_ is a valid empty string, so
 * impl_ is tested before it is used. Two handles are compared in UTF-16, so a comparison can raise
 * when a text does not convert.
 */
#include "zemphf/zem_str.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "strings/str_impl.h"
#include "vobutil/uni_string.h"

namespace {

// A null text counts as length 0 even when a length is given, and MEASURE asks for a scan to the
// terminating NUL.
uint32_t measure(const char* text, unsigned int len) {
  if (!text) return 0;
  return len == ZemStr::MEASURE ? static_cast<uint32_t>(std::strlen(text)) : len;
}

uint32_t measure(const char16_t* text, unsigned int len) {
  if (!text) return 0;
  return len == ZemStr::MEASURE ? static_cast<uint32_t>(std::char_traits<char16_t>::length(text))
                                : len;
}

// Returned for a null impl_, so that callers get a terminated empty text instead of a null
// pointer.
const char kEmpty8[1] = {0};
const char16_t kEmpty16[1] = {0};

}  // namespace

ZemStr::ZemStr(const char* text, CharEnc enc) : ZemStr(text, MEASURE, enc) {}

ZemStr::ZemStr(const char* text, unsigned int len, CharEnc enc)
    : impl_(new ZemStrImpl(text, measure(text, len), enc == NATIVE)) {}

ZemStr::ZemStr(const char16_t* text, unsigned int len)
    : impl_(new ZemStrImpl(text, measure(text, len))) {}

ZemStr::ZemStr(const ZemStr& other) : impl_(other.impl_) {
  if (impl_) impl_->addRef();
}

ZemStr& ZemStr::operator=(const ZemStr& other) {
  if (impl_ == other.impl_) return *this;
  // The new reference is taken before the old one is dropped, and impl_ already points to the new
  // text when release() runs.
  if (other.impl_) other.impl_->addRef();
  ZemStrImpl* old = std::exchange(impl_, other.impl_);
  if (old) old->release();
  return *this;
}

ZemStr::~ZemStr() {
  if (impl_) impl_->release();
}

bool ZemStr::isEmpty() const { return impl_ == nullptr || impl_->isEmpty(); }

const char* ZemStr::getNative() const { return impl_ ? impl_->getNative() : kEmpty8; }
unsigned int ZemStr::getNativeLen() const { return impl_ ? impl_->getNativeLen() : 0; }
const char* ZemStr::getUtf8() const { return impl_ ? impl_->getUtf8() : kEmpty8; }
unsigned int ZemStr::getUtf8Len() const { return impl_ ? impl_->getUtf8Len() : 0; }
const char16_t* ZemStr::getUtf16() const { return impl_ ? impl_->getUtf16() : kEmpty16; }
unsigned int ZemStr::getUtf16Len() const { return impl_ ? impl_->getUtf16Len() : 0; }

const char* ZemStr::getChar(CharEnc enc) const { return enc != NATIVE ? getUtf8() : getNative(); }

unsigned int ZemStr::getCharLen(CharEnc enc) const {
  return enc != NATIVE ? getUtf8Len() : getNativeLen();
}

ZemStr ZemStr::copy() const {
  if (isEmpty()) return ZemStr();
  return ZemStr(new ZemStrImpl(*impl_));
}

bool ZemStr::operator==(const ZemStr& other) const {
  const unsigned int len = getUtf16Len();
  if (len != other.getUtf16Len()) return false;
  if (len == 0) return true;
  return std::char_traits<char16_t>::compare(getUtf16(), other.getUtf16(), len) == 0;
}

bool ZemStr::operator==(const char* text) const {
  // The native view may be the caller's unterminated text: bounded by its
  // length, and compared up to the first NUL on either side.
  std::string_view mine(getNative(), getNativeLen());
  // Without a NUL, find gives npos and the whole view stays. A five-character text with a NUL in
  // third place is cut to its first two characters here, while the comparison of two handles
  // covers the full length.
  mine = mine.substr(0, mine.find('\0'));
  return mine == std::string_view(text ? text : "");
}

bool ZemStr::operator==(const char16_t* text) const { return *this == ZemStr(text, MEASURE); }

// The inner ZemStr only borrows the argument's buffer; copy() detaches the result from it before
// the argument can go away.
ZemStr::ZemStr(const VobUniString& text) : ZemStr(ZemStr(text.data(), text.length()).copy()) {}

ZemStr::ZemStr(const std::u16string& text)
    : ZemStr(ZemStr(text.data(), static_cast<unsigned int>(text.size())).copy()) {}

ZemStr::ZemStr(const std::string& text, CharEnc enc)
    : ZemStr(ZemStr(text.data(), static_cast<unsigned int>(text.size()), enc).copy()) {}

ZemStr::operator VobUniString() const {
  const char16_t* text = getUtf16();
  const unsigned int len = getUtf16Len();
  return (text && len) ? VobUniString(text, static_cast<uint32_t>(len)) : VobUniString();
}

ZemStr::operator std::u16string() const {
  const char16_t* text = getUtf16();
  const unsigned int len = getUtf16Len();
  return (text && len) ? std::u16string(text, len) : std::u16string();
}

ZemStr::operator std::string() const { return getStr(NATIVE); }

std::string ZemStr::getStr(CharEnc enc) const {
  const char* text = getChar(enc);
  const unsigned int len = getCharLen(enc);
  return (text && len) ? std::string(text, len) : std::string();
}
