#include "scanner/char_class.h"

#include <xercesc/util/XMLChar.hpp>

namespace {
bool isAsciiLetter(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}
bool isAsciiDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }
bool isNonAsciiName(char16_t unit) {
  const ZemMpCharClass kind = zemMpClassify(unit);
  return kind == ZemMpCharClass::Letter || kind == ZemMpCharClass::NameChar;
}
}  // namespace

ZemMpCharClass zemMpClassify(char16_t unit) {
  if (unit == 0) return ZemMpCharClass::End;
  if (unit == 2 || unit == 3) return ZemMpCharClass::Other;
  if (unit < 0x80) return ZemMpCharClass::Ascii;
  if (xercesc::XMLChar1_0::isXMLLetter(unit)) return ZemMpCharClass::Letter;
  if (xercesc::XMLChar1_0::isNameChar(unit)) return ZemMpCharClass::NameChar;
  return ZemMpCharClass::Other;
}

bool zemMpIsIdStart(char16_t unit) {
  if (unit >= 0x80) return zemMpClassify(unit) == ZemMpCharClass::Letter;
  return isAsciiLetter(unit) || unit == u'_' || unit == u':' || unit == u'@' || unit == u'$' ||
         unit == u'#';
}

bool zemMpIsIdPart(char16_t unit) {
  if (unit >= 0x80) return isNonAsciiName(unit);
  return zemMpIsIdStart(unit) || isAsciiDigit(unit) || unit == u'-';
}

bool zemMpIsQuotedPart(char16_t unit) {
  if (unit >= 0x80) return isNonAsciiName(unit);
  if (isAsciiLetter(unit) || isAsciiDigit(unit)) return true;
  switch (unit) {
    case u'!':
    case u'#':
    case u'$':
    case u'(':
    case u')':
    case u'-':
    case u'.':
    case u':':
    case u'@':
    case u'_':
    case u'~':
      return true;
    default:
      return false;
  }
}
