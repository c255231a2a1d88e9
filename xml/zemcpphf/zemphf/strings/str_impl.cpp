/*
 * Holds one text in up to three encodings and converts between them on demand, with UTF-16 as the
 * hub. A constructor sets one view, or none for empty text; a getter returns an existing view or
 * builds, stores and returns it. Objects are reference counted, and the last release() frees the
 * views they own.
 */
#include "strings/str_impl.h"

#include <string>

#include "core/raise.h"
#include "core/trace.h"
#include "strings/strict_utf.h"
#include "vobutil/text_conversion.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

const char kEmpty8[1] = {0};
const char16_t kEmpty16[1] = {0};

}  // namespace

// Stores a terminated copy; count excludes the terminator. It does not free an earlier text, so
// call it only on a view that is still absent.
template <typename Char>
void ZemStrImpl::View<Char>::own(const Char* data, uint32_t count) {
  Char* copy = new Char[count + 1];
  std::char_traits<Char>::copy(copy, data, count);
  copy[count] = 0;
  text = copy, len = count, owned = true;
}

template <typename Char>
void ZemStrImpl::View<Char>::free() {
  if (owned) delete[] text;
  text = nullptr, len = 0, owned = false;
}

// Borrows the caller's storage without copying, so that storage must outlive its use here. The
// getter for this view returns the same pointer, which need not be terminated: pair it with its
// length.
ZemStrImpl::ZemStrImpl(const char* text, uint32_t len, bool native)
    : empty_(text == nullptr || len == 0) {
  if (empty_) return;
  View<char>& view = native ? native_ : utf8_;
  view.text = text, view.len = len;
}

ZemStrImpl::ZemStrImpl(const char16_t* text, uint32_t len) : empty_(text == nullptr || len == 0) {
  if (empty_) return;
  utf16_.text = text, utf16_.len = len;
}

// Takes a non-const source because getUtf16() may have to build and store that view in it. The
// copy no longer depends on borrowed storage, and starts without UTF-8 or native views.
ZemStrImpl::ZemStrImpl(ZemStrImpl& other) : empty_(false) {
  const char16_t* text = other.getUtf16();
  const uint32_t len = other.getUtf16Len();
  empty_ = len == 0;
  if (!empty_) utf16_.own(text, len);
}

ZemStrImpl::~ZemStrImpl() {
  utf16_.free();
  native_.free();
  utf8_.free();
}

void ZemStrImpl::release() {
  // The count starts at 1 for the creator. The caller must not touch the object after giving up
  // its reference, since this may have deleted it.
  if (--count_ == 0) delete this;
}

const char16_t* ZemStrImpl::getUtf16() {
  if (empty_) return kEmpty16;
  if (utf16_.text) return utf16_.text;
  ZEMPHF_TRACE("ZemStrImpl::getUtf16()", << "this(" << static_cast<const void*>(this) << ") ");
  std::u16string converted;
  // Native and UTF-8 cannot both be present here, because making either from the other builds
  // UTF-16 first. A failed conversion raises before anything is stored, so a later call tries
  // again.
  if (native_.text) {
    converted = vobToUnicode(native_.text, native_.len, false);
    if (converted.empty())
      zemphf::raise(20202, "Failed to convert native string to unicode string string.",
                    "ZemStrImpl::getUtf16()", zemphf::UNIT_STR, VobError::ERROR, __LINE__);
  } else if (utf8_.text) {
    if (!zemphf::utf8ToUtf16Strict(utf8_.text, utf8_.len, converted))
      zemphf::raise(20307, "The UTF-8 string is not valid.", "ZemStrImpl::getUtf16()",
                    zemphf::UNIT_STR, VobError::ERROR, __LINE__);
  } else {
    return nullptr;
  }
  if (!converted.empty()) utf16_.own(converted.data(), static_cast<uint32_t>(converted.size()));
  return utf16_.text;
}

uint32_t ZemStrImpl::getUtf16Len() {
  // Called for its side effect of filling the view; without it the length could still be 0.
  // Lengths count units of their own encoding: U+00E9 is 1 in UTF-16 and 2 in UTF-8.
  getUtf16();
  return utf16_.len;
}

const char* ZemStrImpl::getUtf8() {
  if (empty_) return kEmpty8;
  if (utf8_.text) return utf8_.text;
  ZEMPHF_TRACE("ZemStrImpl::getUtf8()", << "this(" << static_cast<const void*>(this) << ") ");
  // Must precede the use of utf16_.len, which is set when this call builds the view.
  const char16_t* text = getUtf16();
  if (!text) return nullptr;
  std::string converted;
  if (!zemphf::utf16ToUtf8Strict(text, utf16_.len, converted))
    zemphf::raise(20307, "The UTF-16 string is not valid.", "ZemStrImpl::getUtf8()",
                  zemphf::UNIT_STR, VobError::ERROR, __LINE__);
  if (!converted.empty()) utf8_.own(converted.data(), static_cast<uint32_t>(converted.size()));
  return utf8_.text;
}

uint32_t ZemStrImpl::getUtf8Len() {
  getUtf8();
  return utf8_.len;
}

const char* ZemStrImpl::getNative() {
  if (empty_) return kEmpty8;
  if (native_.text) return native_.text;
  ZEMPHF_TRACE("ZemStrImpl::getNative()", << "this(" << static_cast<const void*>(this) << ") ");
  const char16_t* text = getUtf16();
  std::string converted;
  if (text) converted = vobToMbcs(text, utf16_.len, false);
  // Also catches a null text, which leaves converted empty; getUtf8() returns null in that case
  // instead.
  if (converted.empty())
    zemphf::raise(20202, "Failed to convert unicode string to native string string.",
                  "ZemStrImpl::getNative()", zemphf::UNIT_STR, VobError::ERROR, __LINE__);
  native_.own(converted.data(), static_cast<uint32_t>(converted.size()));
  return native_.text;
}

uint32_t ZemStrImpl::getNativeLen() {
  getNative();
  return native_.len;
}
