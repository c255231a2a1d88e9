// Locales, code-page ids and names, locale items.
#include <cstring>
#include <new>
#include <string_view>

#include "codepage_catalog.h"
#include "locale_object.h"

namespace cwo {
namespace {

template <typename Unit>
int32_t copyText(std::string_view text, Unit* buffer, int32_t size) {
  // The size must exceed the length to leave room for the terminator: "UTF-8" needs 6 units, and
  // with 5 nothing is written. The signed comparison also refuses a negative size.
  if (!buffer || size <= static_cast<int32_t>(text.size())) return -1;
  // Widening char by char is enough for char16_t because the catalog's names are plain ASCII.
  for (size_t i = 0; i < text.size(); ++i) buffer[i] = static_cast<Unit>(text[i]);
  buffer[text.size()] = 0;
  return static_cast<int32_t>(text.size());
}

template <typename Unit>
int32_t textItem(NLS1_Locale* locale, int32_t item, Unit* buffer, int32_t size) {
  NLS1_Locale& loc = localeOrProcess(locale);
  if (item != NLS1_ITEM_CODEPAGE_NAME) {
    loc.error = NLS1_INVALID_TYPE;
    return -1;
  }
  const int32_t length = copyText(loc.codepage->name, buffer, size);
  // A null buffer is reported with this code too.
  if (length < 0) loc.error = NLS1_BUFFER_TOO_SMALL;
  return length;
}

}  // namespace

NLS1_Locale& localeOrProcess(NLS1_Locale* locale) {
  return locale ? *locale : *NLS1_PrivateFunction_GetProcessLocale();
}

}  // namespace cwo

extern "C" {

NLS1_Locale* NLS1_PrivateFunction_GetProcessLocale(void) {
  // A function-local static is initialized once even when several threads make the first call
  // together.
  static NLS1_Locale* process = [] {
    auto* locale = new NLS1_Locale;  // lives for the whole process
    // The UTF-8 row has to stay in the catalog: without it this would be null, and the other calls
    // read through codepage unchecked.
    locale->codepage = cwo::findCodepage(NLS1_CP_UTF8);
    locale->isProcessLocale = true;
    return locale;
  }();
  return process;
}

NLS1_Locale* NLS1_GetLocale(const char* /*language*/, int32_t codePage, uint32_t /*options*/,
                            int32_t* error) {
  const cwo::CodepageEntry* entry = cwo::findCodepage(codePage);
  if (!entry) {
    if (error) *error = NLS1_INVALID_CODEPAGE;
    return nullptr;
  }
  // The nothrow form turns a lack of memory into an error code instead of an exception leaving a C
  // interface.
  auto* locale = new (std::nothrow) NLS1_Locale;
  if (!locale) {
    if (error) *error = NLS1_NO_MEMORY;
    return nullptr;
  }
  locale->codepage = entry;
  if (error) *error = NLS1_NO_ERROR;
  return locale;
}

int32_t GCReleaseLocale(NLS1_Locale* locale, uint32_t /*options*/) {
  // The code page belongs to the static catalog, so the record itself is all there is to free.
  if (locale && !locale->isProcessLocale) delete locale;
  return NLS1_NO_ERROR;
}

int32_t GCGetError(const NLS1_Locale* locale) {
  return cwo::localeOrProcess(const_cast<NLS1_Locale*>(locale)).error.load();
}

int32_t NLS1_GetLocaleNumInfo(NLS1_Locale* locale, int32_t item) {
  NLS1_Locale& loc = cwo::localeOrProcess(locale);
  // A known item leaves the locale's error as it was, so callers should judge by the result and
  // not by GCGetError.
  switch (item) {
    case NLS1_ITEM_CODEPAGE_ID:
      return loc.codepage->id;
    case NLS1_ITEM_MAX_BYTES:
      return loc.codepage->maxBytes;
    case NLS1_ITEM_ASCII_BASED:
      return loc.codepage->ebcdic ? 0 : 1;
    default:
      loc.error = NLS1_INVALID_TYPE;
      return -1;
  }
}

int32_t NLS1_GetLocaleTextInfo(NLS1_Locale* locale, int32_t item, char* buffer, int32_t size,
                               uint32_t /*options*/) {
  return cwo::textItem(locale, item, buffer, size);
}

int32_t NLS1_GetLocaleTextInfoU(NLS1_Locale* locale, int32_t item, char16_t* buffer, int32_t size,
                                uint32_t /*options*/) {
  return cwo::textItem(locale, item, buffer, size);
}

int32_t NLS1_GetCodepageName(int32_t id, char* buffer, int32_t size) {
  const cwo::CodepageEntry* entry = cwo::findCodepage(id);
  // There is no locale to hold an error here: -1 stands for an unknown id as well as for a buffer
  // that is null or too small.
  return entry ? cwo::copyText(entry->name, buffer, size) : -1;
}

int32_t NLS1_GetCodepageId(const char* name, NLS1_CodepageInfo* info) {
  // A string_view must not be built from a null pointer, hence the check first. Returning 0 for
  // unknown is unambiguous because no catalog row has that id, and info is then left untouched.
  const cwo::CodepageEntry* entry = name ? cwo::findCodepage(std::string_view(name)) : nullptr;
  if (!entry) return 0;
  if (info) *info = NLS1_CodepageInfo{entry->id, entry->maxBytes, entry->ebcdic ? 1 : 0};
  return entry->id;
}

}  // extern "C"
