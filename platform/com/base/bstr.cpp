// BSTR allocation: [uint32 byte length][characters][NUL], handed out as the
// address of the first character.
#include "com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "com/codepage.h"

namespace {

constexpr size_t kPrefix = sizeof(uint32_t);

// A null source gives zeroed characters, which lets callers allocate first and fill in later. The
// result must go back through SysFreeString, since it points kPrefix bytes into the malloc block.
BSTR allocateBytes(const void* source, size_t bytes) {
  // Keeps prefix, text and terminator together within 32 bits, so neither the sum below nor the
  // stored length can wrap.
  if (bytes > std::numeric_limits<uint32_t>::max() - kPrefix - sizeof(OLECHAR)) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  const auto length = static_cast<uint32_t>(bytes);
  std::memcpy(block, &length, kPrefix);
  if (source)
    std::memcpy(block + kPrefix, source, bytes);
  else
    std::memset(block + kPrefix, 0, bytes);
  // Written with memset because an odd byte length puts the terminator at an odd address.
  std::memset(block + kPrefix + bytes, 0, sizeof(OLECHAR));
  return reinterpret_cast<BSTR>(block + kPrefix);
}

size_t terminatedLength(const OLECHAR* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

extern "C" {

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return allocateBytes(text, terminatedLength(text) * sizeof(OLECHAR));
}

// Takes the length as given, so NULs inside the text are kept.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  return allocateBytes(text, size_t{length} * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT length) { return allocateBytes(bytes, length); }

int SysReAllocString(BSTR* target, const OLECHAR* text) {
  if (!target) return 0;
  // The copy is made before the old string is freed: text may point into *target, and a failed
  // allocation leaves *target as it was.
  BSTR copy = SysAllocString(text ? text : u"");
  if (!copy) return 0;
  SysFreeString(*target);
  *target = copy;
  return 1;
}

int SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length) {
  if (!target) return 0;
  BSTR copy = SysAllocStringLen(text, length);
  if (!copy) return 0;
  SysFreeString(*target);
  *target = copy;
  return 1;
}

void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<unsigned char*>(text) - kPrefix);
}

UINT SysStringByteLen(BSTR text) {
  if (!text) return 0;
  uint32_t length;
  std::memcpy(&length, reinterpret_cast<unsigned char*>(text) - kPrefix, kPrefix);
  return length;
}

// Whole characters only: a string of 5 bytes has length 2.
UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

}  // extern "C"

namespace com {

BSTR makeBstr(std::u16string_view text) {
  if (text.size() > std::numeric_limits<UINT>::max() / sizeof(OLECHAR)) return nullptr;
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Copies by byte count, so an odd last byte and embedded NULs survive.
BSTR copyBstr(BSTR text) {
  if (!text) return nullptr;
  return SysAllocStringByteLen(reinterpret_cast<const char*>(text), SysStringByteLen(text));
}

BSTR makeBstrFromUtf8(std::string_view text) {
  if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return nullptr;
  // Handled apart because the conversion returns 0 for empty text as well as for failure.
  if (text.empty()) return SysAllocStringLen(nullptr, 0);
  const int length = static_cast<int>(text.size());
  // The first call measures and the second fills a string of exactly that size; a differing count
  // the second time is treated as failure.
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (units <= 0) return nullptr;
  BSTR out = SysAllocStringLen(nullptr, static_cast<UINT>(units));
  if (!out) return nullptr;
  if (MultiByteToWideChar(CP_ACP, 0, text.data(), length, out, units) != units) {
    SysFreeString(out);
    return nullptr;
  }
  return out;
}

bool bstrToUtf8(BSTR text, std::string* out) {
  out->clear();
  const UINT units = SysStringLen(text);
  if (units == 0) return true;
  // A UTF-16 unit takes at most 3 bytes of UTF-8, so under this limit the byte count fits an int.
  if (units > static_cast<UINT>(std::numeric_limits<int>::max() / 4)) return false;
  const int length = static_cast<int>(units);
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  out->resize(static_cast<size_t>(bytes));
  return WideCharToMultiByte(CP_ACP, 0, text, length, out->data(), bytes, nullptr, nullptr) ==
         bytes;
}

// Orders by UTF-16 unit value, not by locale, and reduces the result to -1, 0 or 1.
int compareBstr(BSTR a, BSTR b) {
  const std::u16string_view x = bstrView(a), y = bstrView(b);
  const int order = x.compare(y);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace com
