// Thin wrappers over the national-language service.
#include <cstring>

#include "nls_error.h"
#include "vobutil/code_page.h"
#include "vobutil/error.h"
#include "vobutil/trace_stream.h"

namespace {

constexpr const char* kRevision = "$Revision: 1.1 $";

template <typename T>
VobAutoBuffer<T> textItem(const char* function, uint32_t line, NLS1_Locale* locale, int32_t item,
                          int32_t (*get)(NLS1_Locale*, int32_t, T*, int32_t, uint32_t)) {
  constexpr int32_t kRoom = 33;
  auto buffer = VobAutoBuffer<T>::allocate(kRoom);
  const int32_t length = get(locale, item, buffer.data(), kRoom, 0);
  if (length < 0) vobutil::raiseNlsError(function, line, VobNls::getErrorMsg(GCGetError(locale)));
  buffer.setLength(static_cast<uint32_t>(length));
  return buffer;
}

}  // namespace

namespace vobutil {
void raiseNlsError(const char* function, uint32_t line, const std::string& message) {
  vobRaise(VOB_RC(VOBRC_NLS_ERROR), 0, VobError::ERROR, {function, line, __FILE__, kRevision},
           message);
}
}  // namespace vobutil

const char* VobNls::getErrorMsg(int32_t nlsError) {
  switch (nlsError) {
    case 0:
      return "NLS: No error.";
    case 1:
      return "NLS: Unable to free locale object.";
    case 2:
      return "NLS: Invalid option specified.";
    case 20:
      return "NLS: Memory allocation error.";
    case 30:
      return "NLS: Invalid code page specified.";
    case 31:
      return "NLS: Invalid language specified.";
    case 35:
      return "NLS: Invalid value specified in type.";
    case 40:
      return "NLS: Output buffer not large enough to contain entire string (not fatal).";
    default:
      return "NLS: Operation failed.";
  }
}

NLS1_Locale* vobNlsGetLocale(int32_t codePageId) {
  int32_t error = NLS1_NO_ERROR;
  NLS1_Locale* locale = NLS1_GetLocale(nullptr, codePageId, 0, &error);
  if (!locale) vobutil::raiseNlsError("vobNlsGetLocale", __LINE__, VobNls::getErrorMsg(error));
  return locale;
}

VobAutoBuffer<char16_t> vobNlsGetLocaleTextInfoU(NLS1_Locale* locale, int32_t item) {
  return textItem<char16_t>("vobNlsGetLocaleTextInfoU", __LINE__, locale, item,
                            NLS1_GetLocaleTextInfoU);
}

VobAutoBuffer<char> vobNlsGetLocaleTextInfo(NLS1_Locale* locale, int32_t item) {
  return textItem<char>("vobNlsGetLocaleTextInfo", __LINE__, locale, item, NLS1_GetLocaleTextInfo);
}

int32_t vobNlsGetMaxByteLen(NLS1_Locale* locale) {
  return NLS1_GetLocaleNumInfo(locale, NLS1_ITEM_MAX_BYTES);
}

int32_t vobNlsGetMinByteLen(NLS1_Locale* locale) { return GCByteLength(locale, u" ", 1); }

VobAutoBuffer<char16_t> vobNlsToUnicode(const char* text, int32_t length, NLS1_Locale* locale) {
  if (!text) return {};
  GCState state;
  GCInitState(locale, &state, 0);
  if (length < 0) length = static_cast<int32_t>(std::strlen(text));
  auto buffer = VobAutoBuffer<char16_t>::allocate(static_cast<size_t>(length));
  const int32_t produced =
      GCStringToUnicodeEx(buffer.data(), length, locale, text, &state, length, 0);
  const uint32_t units = produced > 0 ? static_cast<uint32_t>(produced) : 0;
  buffer.data()[units] = u'\0';
  buffer.data()[length] = u'\0';
  buffer.setLength(units);
  buffer.setSubstitutions(state.substitutions);
  return buffer;
}

VobAutoBuffer<char> vobNlsFromUnicode(const char16_t* text, int32_t length, NLS1_Locale* locale) {
  if (!text) return {};
  GCState state;
  GCInitState(locale, &state, 0);
  if (length < 0) length = static_cast<int32_t>(std::char_traits<char16_t>::length(text));
  const int64_t maxBytes = vobNlsGetMaxByteLen(locale);
  const int64_t room = (maxBytes > 0 ? maxBytes : 4) * length;
  if (room > INT32_MAX) VobErrorFull::throwBadAlloc();
  auto buffer = VobAutoBuffer<char>::allocate(static_cast<size_t>(room));
  const int32_t produced = GCUnicodeToStringEx(locale, buffer.data(), &state,
                                               static_cast<int32_t>(room), text, length, 0);
  const uint32_t bytes = produced > 0 ? static_cast<uint32_t>(produced) : 0;
  buffer.data()[bytes] = '\0';
  buffer.data()[room] = '\0';
  buffer.setLength(bytes);
  buffer.setSubstitutions(state.substitutions);
  return buffer;
}
