// The process code page: multibyte text to and from UTF-16.
#include "vobutil/code_page.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBUTIL");

namespace {
constexpr const char* kRevision = "$Revision: 1.1 $";
}

namespace {
void report(uint32_t* substitutions, uint32_t count) {
  if (substitutions) *substitutions = count;
}
}  // namespace

std::string vobToMbcs(const char16_t* text, uint32_t length, bool raise, uint32_t* substitutions) {
  VOB_TRACE_ENTRY(<< "length(" << length << ") raise(" << raise << ") ");
  report(substitutions, 0);
  if (!text || length == 0) return {};
  if (length == VOB_NUL_TERMINATED) length = vobStrlen(text);
  const VobAutoBuffer<char> converted = vobNlsFromUnicode(text, static_cast<int32_t>(length),
                                                          NLS1_PrivateFunction_GetProcessLocale());
  report(substitutions, converted.substitutions());
  if ((converted.length() == 0 && length != 0) || converted.substitutions()) {
    if (raise)
      vobRaise(VOB_RC(VOBRC_INVALID_WCHAR), 1, VobError::ERROR,
               {"vobToMbcs", __LINE__, __FILE__, kRevision}, "Cannot convert with vobToMbcs()");
    if (!substitutions) return {};
  }
  return converted.str();
}

std::u16string vobToUnicode(const char* text, uint32_t length, bool raise,
                            uint32_t* substitutions) {
  VOB_TRACE_ENTRY(<< "length(" << length << ") raise(" << raise << ") ");
  report(substitutions, 0);
  if (!text || length == 0) return {};
  if (length == VOB_NUL_TERMINATED)
    length = static_cast<uint32_t>(std::char_traits<char>::length(text));
  if (length == 0) return {};
  const VobAutoBuffer<char16_t> converted =
      vobNlsToUnicode(text, static_cast<int32_t>(length), NLS1_PrivateFunction_GetProcessLocale());
  report(substitutions, converted.substitutions());
  if (converted.length() == 0 || converted.substitutions()) {
    if (raise)
      vobRaise(VOB_RC(VOBRC_INVALID_MBCHAR), 1, VobError::ERROR,
               {"vobToUnicode", __LINE__, __FILE__, kRevision},
               "Cannot convert with vobToUnicode()");
    if (!substitutions) return {};
  }
  return converted.str();
}

std::string vobTraceStr(const char16_t* text) {
  return text ? vobToMbcs(text, VOB_NUL_TERMINATED, false) : std::string("{NULL}");
}
