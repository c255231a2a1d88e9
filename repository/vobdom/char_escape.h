// Escaping of character data, attribute values, CDATA content and comments
// for the DOM writer.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "held_chars.h"

// Characters to replace and their replacements: refs[i] replaces
// symbols[i].
struct VobDomReplaceTable {
  const XMLCh* symbols;
  const XMLCh* refs[10];
  uint32_t lens[10];
};

// The table for text or attribute values under the writer options.
const VobDomReplaceTable& vobReplaceTable(bool attribute, uint32_t options);

// Which characters must be written as references: with `ascii` every one
// above U+007F, otherwise those the target encoding cannot hold, so that
// no character of text or attribute values is lost to a substitution.
class VobRefPolicy {
 public:
  VobRefPolicy(bool ascii, const VobNls& target);
  // For the character that starts at text[i].
  bool needsReference(std::u16string_view text, size_t i);
  // No character below U+0080 needs a reference.
  bool passesAscii() const { return m_ascii || m_held.holdsAll(); }

 private:
  bool m_ascii;
  VobHeldChars m_held;
};

// Appends the text with the table's replacements; every character the
// policy names becomes one "&#x..;" reference.
void appendEscaped(std::u16string& out, std::u16string_view text, const VobDomReplaceTable& table,
                   VobRefPolicy& refs);

// The content to put between "<![CDATA[" and "]]>": "]]>" and "<![CDATA["
// are moved out of the section, and so is every run of characters the
// policy names, as references.
std::u16string cdataContent(std::u16string_view text, VobRefPolicy& refs);

// The text to put between "<!--" and "-->": no "--" inside and no "-" at
// the end.
std::u16string commentContent(std::u16string_view text);
