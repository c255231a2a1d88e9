// Escaping of character data, attribute values, CDATA content and comments
// for the DOM writer.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <string>
#include <string_view>

// Characters to replace and their replacements: refs[i] replaces
// symbols[i].
struct VobDomReplaceTable {
  const XMLCh* symbols;
  const XMLCh* refs[10];
  uint32_t lens[10];
};

// The table for text or attribute values under the writer options.
const VobDomReplaceTable& vobReplaceTable(bool attribute, uint32_t options);

// Appends the text with the table's replacements; with `ascii` every
// character above U+007F becomes one "&#x..;" reference.
void appendEscaped(std::u16string& out, std::u16string_view text, const VobDomReplaceTable& table,
                   bool ascii);

// The content to put between "<![CDATA[" and "]]>": "]]>" and "<![CDATA["
// are moved out of the section, and with `ascii` so is every run of
// characters above U+007F, as references.
std::u16string cdataContent(std::u16string_view text, bool ascii);

// The text to put between "<!--" and "-->": no "--" inside and no "-" at
// the end.
std::u16string commentContent(std::u16string_view text);
