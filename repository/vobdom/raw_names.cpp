/*
 * Turns a raw item name into an XML name by keeping name characters and replacing others with
 * dotted escapes. The result string stays empty until something has to change; if it is still
 * empty at the end, the raw name itself is returned.
 */
#include "vobdom/raw_names.h"

#include <xercesc/util/XMLChar.hpp>

#include <string>

#include "hex_text.h"
#include "vobdom/xml_checks.h"
#include "vobutil/error.h"

namespace {

constexpr const char* kFile = "vobdom_rawname";
constexpr const char* kRevision = "$Revision: 1.1 $";
constexpr uint32_t kExtraRoom = 10;

void appendEscape(std::u16string& out, char16_t unit) {
  switch (unit) {
    case u'!':
      out += u".ex.";
      return;
    case u'#':
      out += u".pd.";
      return;
    case u'$':
      out += u".ds.";
      return;
    case u'@':
      out += u".at.";
      return;
    case u'~':
      out += u".td.";
      return;
    default:
      out += u".H";
      appendHex(out, unit);
      out += u'.';
  }
}

}  // namespace

VobUniString vobRawToXmlName(const VobUniString& raw) {
  if (raw.empty())
    vobRaise(VOB_RC(VOBRC_INVALID_IDSTR), 1, VobError::ERROR,
             {"vobRawToXmlName", __LINE__, kFile, kRevision}, "Raw item name is an empty string.");
  std::u16string result;
  // The prefix does not consume the character, which the loop still handles: "1abc" gives "_.1abc"
  // and "!x" gives "_..ex.x".
  if (!xercesc::XMLChar1_0::isFirstNameChar(raw[0])) {
    result.reserve(raw.length() + kExtraRoom);
    result = u"_.";
  }
  for (uint32_t i = 0; i < raw.length(); ++i) {
    const char16_t unit = raw[i];
    if (vobIsXmlNameChar(unit)) {
      if (!result.empty()) result += unit;
      continue;
    }
    if (result.empty()) {
      result.reserve(raw.length() + kExtraRoom);
      // The first escape copies the name characters skipped so far, "a" for "a b". The index is at
      // least 1 here, because a bad first character has already put the prefix into result.
      result.assign(raw.begin(), raw.begin() + i);
    }
    appendEscape(result, unit);
  }
  return result.empty() ? raw : VobUniString(result);
}
