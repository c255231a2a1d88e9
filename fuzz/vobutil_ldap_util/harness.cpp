// The directory URL and DN value helpers on arbitrary text: the context DN
// of a URL, escaping and unescaping of DN values in UTF-16 and in the
// directory's UTF-8 form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vobutil/error.h"
#include "vobutil/ldap_util.h"
#include "vobutil/text_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The context DN is a tail of the URL.
  const std::string context = VobLdapUtil::extractContextDn(bytes);
  if (context.size() > bytes.size() || bytes.find(context) == std::string::npos) std::abort();
  VobLdapUtil::makeUrl("", "host", "389", context);

  std::u16string text;
  if (!vobUtf8ToUtf16(bytes.data(), static_cast<uint32_t>(bytes.size()), text)) return 0;
  const VobUniString value(text);
  const VobUniString escaped = VobLdapUtil::dnEscape(value);
  // Backslashes are not escaped, so only a value without one reads back.
  if (text.find(u'\\') == std::u16string::npos &&
      VobLdapUtil::dnUnEscape(escaped).toUString() != text)
    std::abort();
  VobLdapUtil::dnEscapeToNative(value);
  VobLdapUtil::dnUnEscapeFromNative(bytes.substr(0, bytes.find('\0')));
  try {
    VobLdapUtil::dnUnEscape(value);
  } catch (const VobError&) {
    // a trailing backslash
  }
  return 0;
}
