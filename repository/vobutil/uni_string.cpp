// VobUniString: construction, copying, writing access and appending.
#include <cstring>

#include "cwo/nls1.h"
#include "uni_string_impl.h"
#include "vobutil/pool_ctrl.h"
#include "vobutil/text_conversion.h"

namespace {
// A null argument means that no particular heap was asked for.
VobFastHeap* heapOf(const VobFastHeapRef* heap) { return heap ? heap->get() : nullptr; }

// Whether the locale reads every byte below 0x80 as the character of that
// number, asked once per locale and thread: then ASCII text is widened
// without the converter (number and date texts are made that way often).
bool readsAsciiAsIs(NLS1_Locale* locale) {
  // The answer is cached per thread, so no lock is needed. Only one locale is remembered, so
  // alternating between two repeats the probe each time. A null locale matches the initial state
  // and answers false, which leads to the converter.
  thread_local NLS1_Locale* known = nullptr;
  thread_local bool asIs = false;
  if (locale != known) {
    char bytes[127];
    char16_t units[128] = {};
    for (int i = 0; i < 127; ++i) bytes[i] = static_cast<char>(i + 1);
    // Both the count and each unit must match, so a locale that reads even one of these bytes
    // differently stays with the converter.
    asIs = GCStringToUnicode(units, 127, locale, bytes, 127, 0) == 127;
    for (int i = 0; asIs && i < 127; ++i) asIs = units[i] == static_cast<char16_t>(i + 1);
    known = locale;
  }
  return asIs;
}

// Bytes 0x01 to 0x7F only: how the converter treats a 0 byte is its own.
bool isPlainAscii(const char* text, uint32_t bytes) {
  // Subtracting 1 as unsigned turns a 0 byte into a huge number, so one comparison refuses both
  // ends: 0x7F gives 0x7E and passes, 0x80 gives 0x7F and fails.
  for (uint32_t i = 0; i < bytes; ++i)
    if (static_cast<unsigned char>(text[i]) - 1u >= 0x7Fu) return false;
  return true;
}
}  // namespace

// Copies the range to heap storage. Callers set the object to its empty state first. The capacity
// asked for is just the length, with no unit for a terminator.
void VobUniString::initCopy(const VobFastHeapRef* heap, const char16_t* begin,
                            const char16_t* end) {
  VobUniStringImpl::setHeapImpl(*this, static_cast<uint32_t>(end - begin), begin, end,
                                heapOf(heap));
}

// With LOCAL the string borrows the caller's buffer, which must then outlive it; otherwise the
// units are copied. NULL_TERMINATED is added only when the length is measured here, as only then
// is a terminator known to follow. A null text leaves the string empty.
void VobUniString::initFromText(const VobFastHeapRef* heap, const char16_t* text, uint32_t length,
                                int flags) {
  VobUniStringImpl::setEmptyImpl(*this);
  if (!text) return;
  if (length == npos) {
    length = vobStrlen(text);
    flags |= NULL_TERMINATED;
  }
  if (flags & LOCAL)
    VobUniStringImpl::take(*this, text, text + length, VobUniStringImpl::getLocalImpl(flags));
  else
    initCopy(heap, text, text + length);
}

// Converts bytes straight into the string's new storage, so m_end and the terminator have to be
// set by hand afterwards. Plain ASCII skips the converter if the locale permits.
void VobUniString::initFromMultibyte(const VobFastHeapRef* heap, const char* text, uint32_t bytes) {
  VobUniStringImpl::setEmptyImpl(*this);
  if (!text || bytes == 0) return;
  // The converter may write at most one unit per byte, and the extra unit holds the terminator.
  // For "caf\xC3\xA9", 5 bytes reserve 6 units, of which 4 and the terminator are used.
  VobUniStringImpl::setHeapImpl(*this, bytes + 1, nullptr, nullptr, heapOf(heap));
  char16_t* target = const_cast<char16_t*>(m_begin);
  NLS1_Locale* locale = NLS1_PrivateFunction_GetProcessLocale();
  if (isPlainAscii(text, bytes) && readsAsciiAsIs(locale)) {
    for (uint32_t i = 0; i < bytes; ++i) target[i] = static_cast<char16_t>(text[i]);
    m_end = m_begin + bytes;
    target[bytes] = u'\0';
    return;
  }
  const int32_t units = GCStringToUnicode(target, static_cast<int32_t>(bytes), locale, text,
                                          static_cast<int32_t>(bytes), 0);
  // Nothing was converted, so the string is left empty instead of exposing unset units.
  if (units < 1) {
    erase();
    return;
  }
  m_end = m_begin + units;
  target[units] = u'\0';
}

VobUniString::VobUniString() { VobUniStringImpl::setEmptyImpl(*this); }

VobUniString::VobUniString(const char16_t* text, uint32_t length, int flags) {
  initFromText(nullptr, text, length, flags);
}

VobUniString::VobUniString(const char16_t* begin, const char16_t* end, int flags) {
  // A null begin gives length 0 without subtracting the pointers, and the result is an empty
  // string.
  initFromText(nullptr, begin, begin ? static_cast<uint32_t>(end - begin) : 0, flags);
}

VobUniString::VobUniString(const VobFastHeapRef& heap, const char16_t* text, uint32_t length,
                           int flags) {
  initFromText(&heap, text, length, flags);
}

VobUniString::VobUniString(const VobFastHeapRef& heap, const char16_t* begin, const char16_t* end,
                           int flags) {
  initFromText(&heap, begin, begin ? static_cast<uint32_t>(end - begin) : 0, flags);
}

// Copies by size, so zero units inside the text are kept.
VobUniString::VobUniString(const std::u16string& text) {
  VobUniStringImpl::setEmptyImpl(*this);
  initCopy(nullptr, text.data(), text.data() + text.size());
}

VobUniString::VobUniString(const VobFastHeapRef& heap, const std::u16string& text) {
  VobUniStringImpl::setEmptyImpl(*this);
  initCopy(&heap, text.data(), text.data() + text.size());
}

// With LOCAL in flags the string borrows the buffer of text, which must then outlive it and stay
// unchanged.
VobUniString::VobUniString(int flags, const std::u16string& text) {
  initFromText(nullptr, text.data(), static_cast<uint32_t>(text.size()),
               flags | NULL_TERMINATED);  // a standard string keeps a terminator
}

VobUniString::VobUniString(const char* text) {
  initFromMultibyte(nullptr, text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

VobUniString::VobUniString(const char* text, uint32_t bytes) {
  initFromMultibyte(nullptr, text, bytes);
}

VobUniString::VobUniString(const VobFastHeapRef& heap, const char* text) {
  initFromMultibyte(&heap, text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

VobUniString::VobUniString(const VobFastHeapRef& heap, const char* text, uint32_t bytes) {
  initFromMultibyte(&heap, text, bytes);
}

// The int only selects this overload; its value is ignored.
VobUniString::VobUniString(int /*marker*/, const char* text) {
  VobUniStringImpl::setEmptyImpl(*this);
  if (text) vobMakeStaticHeapString(*this, text);
}

// Makes an empty string with room for capacity units, so that later appends up to that size need
// not grow it.
VobUniString::VobUniString(const VobFastHeapRef& heap, uint32_t capacity) {
  VobUniStringImpl::setEmptyImpl(*this);
  VobUniStringImpl::setHeapImpl(*this, capacity, nullptr, nullptr, heap.get());
}

// The implementation object of the source decides whether the units are shared or copied. This
// string needs a valid empty state first, because copyTo() works on an existing target, as it does
// in the assignment below.
VobUniString::VobUniString(const VobUniString& other) {
  VobUniStringImpl::setEmptyImpl(*this);
  other.m_impl->copyTo(other, *this, nullptr);
}

VobUniString::VobUniString(const VobFastHeapRef& heap, const VobUniString& other) {
  VobUniStringImpl::setEmptyImpl(*this);
  other.m_impl->copyTo(other, *this, heap.get());
}

VobUniString& VobUniString::operator=(const VobUniString& other) {
  if (this != &other) other.m_impl->copyTo(other, *this, nullptr);
  return *this;
}

VobUniString::~VobUniString() { m_impl->delRef(); }

// Wraps text without copying it, so it must outlive this string and those that share it. A write
// first moves the units to storage of their own.
VobUniString VobUniString::fromStatic(const char16_t* text, uint32_t length, int flags) {
  VobUniString s;
  if (!text) return s;
  if (length == npos) {
    length = vobStrlen(text);
    flags |= NULL_TERMINATED;
  }
  VobUniStringImpl::take(s, text, text + length, VobUniStringImpl::getStaticImpl(flags));
  return s;
}

VobUniString VobUniString::fromStatic(const char16_t* text) { return fromStatic(text, npos, 0); }

void VobUniString::initStatic(const char16_t* text, uint32_t length) {
  *this = fromStatic(text, length, 0);
}

const VobUniString& VobUniString::emptyString() {
  static VobPoolCtrl ctrl;
  static VobMutex buildMutex;
  return vobPoolGet<VobUniString>(ctrl, buildMutex, vobUtilPoolList(), [] {
    // Giving the length skips the measuring that would set NULL_TERMINATED, so the flag is passed
    // by hand; a literal does end in a zero unit.
    return new VobUniString(fromStatic(u"", 0, NULL_TERMINATED));
  });
}

// m_begin must be read after copyOnWrite(), which may move the text. For the same reason, pointers
// taken from begin() earlier may still refer to the old storage.
char16_t* VobUniString::beginNc() {
  copyOnWrite();
  return const_cast<char16_t*>(m_begin);
}

char16_t* VobUniString::endNc() {
  copyOnWrite();
  return const_cast<char16_t*>(m_end);
}

// Although const, this may move the text to make room for a terminator. Pointers from begin() can
// go stale, and threads sharing one object must not call it at the same time.
const char16_t* VobUniString::c_str() const {
  auto& self = const_cast<VobUniString&>(*this);
  return m_impl->c_str(self);
}

uint32_t VobUniString::capacity() const { return m_impl->capacity(*this); }
void VobUniString::reserve(uint32_t units) { m_impl->reserve(*this, units); }

void VobUniString::resize(uint32_t units) {
  m_impl->resize(*this, units);
  // Set after the call, since resizing may have replaced m_begin. Callers that grow the string,
  // such as append(), fill the new units themselves.
  m_end = m_begin + units;
}

void VobUniString::erase() { m_impl->erase(*this); }
void VobUniString::copyOnWrite() { m_impl->copyOnWrite(*this); }
void VobUniString::setCopyOnShare(bool copyOnShare) { m_impl->setCopyOnShare(*this, copyOnShare); }

VobUniString& VobUniString::unshare() {
  m_impl->unshare(*this);
  return *this;
}

// Copies the units in every case, where the copy constructor may share them.
VobUniString VobUniString::clone() const {
  VobUniString copy;
  if (m_begin) copy.initCopy(nullptr, m_begin, m_end);
  return copy;
}

// Converts with raise set, so text that has no form in the process code page throws VobErrorFull.
std::string VobUniString::toString() const {
  return empty() ? std::string() : vobToMbcs(m_begin, length(), true);
}

uint32_t VobUniString::length(const char16_t* text) { return vobStrlen(text); }

VobUniString& VobUniString::append(const char16_t* begin, const char16_t* end) {
  if (!begin || end <= begin) return *this;
  const char16_t* storage = m_impl->str(*this);
  // The check covers the whole storage, from its start as given by str() up to the capacity, and
  // not just the current text.
  if (begin < m_begin + capacity() && end > storage) {
    // The range lies in this string's own storage, which growing may move.
    const std::u16string copy(begin, end);
    return append(copy.data(), copy.data() + copy.size());
  }
  // The old length is read before resize() moves m_end, and the target address is formed after
  // copyOnWrite(), which may switch storage. Appending "de" to "abc" resizes to 5 and copies 2
  // units to offset 3.
  const uint32_t oldLength = length();
  const auto count = static_cast<uint32_t>(end - begin);
  resize(oldLength + count);
  copyOnWrite();
  std::memcpy(const_cast<char16_t*>(m_begin) + oldLength, begin, count * sizeof(char16_t));
  return *this;
}

VobUniString& VobUniString::append(const char16_t* text, uint32_t count) {
  if (!text) return *this;
  if (count == npos) count = vobStrlen(text);
  return append(text, text + count);
}

VobUniString& VobUniString::append(char16_t unit) {
  // Reserving 10 units ahead spares an allocation for each unit when text is built one by one. The
  // parameter is a copy, so its address cannot lie in the string's storage.
  if (capacity() == length()) reserve(length() + 10);
  return append(&unit, &unit + 1);
}

VobUniString& VobUniString::append(uint32_t count, char16_t unit) {
  if (count == 0) return *this;
  const uint32_t oldLength = length();
  resize(oldLength + count);
  copyOnWrite();
  std::fill_n(const_cast<char16_t*>(m_begin) + oldLength, count, unit);
  return *this;
}

// A position at or behind the end appends.
VobUniString& VobUniString::insert(uint32_t position, uint32_t count, char16_t unit) {
  const uint32_t oldLength = length();
  if (position >= oldLength) return append(count, unit);
  if (count == 0) return *this;
  resize(oldLength + count);
  copyOnWrite();
  char16_t* text = const_cast<char16_t*>(m_begin);
  // The ranges overlap when the tail is longer than count, hence memmove. Inserting two dashes at
  // 1 in "abc" moves "bc" to 3, and the fill then overwrites 1 and 2.
  std::memmove(text + position + count, text + position, (oldLength - position) * sizeof(char16_t));
  std::fill_n(text + position, count, unit);
  return *this;
}

VobUniString VobUniString::substr(uint32_t position, uint32_t count) const {
  const uint32_t total = length();
  if (position > total) return VobUniString();
  // Comparing with the remaining length avoids position + count, which could wrap around for a
  // huge count. In "hello", position 1 with npos leaves a count of 4.
  if (count > total - position) count = total - position;
  VobUniString part;
  // part first takes over the whole text, shared where the implementation allows it, and is then
  // narrowed. The second call goes through part.m_impl because copyTo() may have replaced it.
  m_impl->copyTo(*this, part, nullptr);
  part.m_impl->substr(part, position, count);
  return VobUniString(part);
}

// A null end means the end of the text. begin must point into this string, since its index is
// computed from it.
VobUniString VobUniString::substr(const char16_t* begin, const char16_t* end) const {
  if (!end) end = m_end;
  return substr(pos(begin), static_cast<uint32_t>(end - begin));
}

VobUniString operator+(const VobUniString& a, const VobUniString& b) {
  // Room for both texts is reserved at once, so the two appends need not grow the storage.
  VobUniString sum(VobFastHeap::getEmptyRef(), a.length() + b.length());
  sum.append(a);
  sum.append(b);
  return sum;
}
