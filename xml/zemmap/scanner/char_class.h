// The classes the scanners see of a UTF-16 unit. Units above U+007F are
// classed by the XML 1.0 character table, so the recognition step never
// deals with them one by one.
#pragma once

enum class ZemMpCharClass {
  End,       // U+0000
  Ascii,     // U+0001 to U+007F except U+0002 and U+0003
  Letter,    // a non-ASCII XML letter
  NameChar,  // a non-ASCII XML name character that is no letter
  Other,     // any other unit, U+0002 and U+0003
};

ZemMpCharClass zemMpClassify(char16_t unit);

bool zemMpIsIdStart(char16_t unit);
bool zemMpIsIdPart(char16_t unit);
// The characters of a quoted name.
bool zemMpIsQuotedPart(char16_t unit);
