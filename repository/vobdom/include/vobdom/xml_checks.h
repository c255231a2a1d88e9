// Checks of UTF-16 texts against XML productions. The bool checks write a
// one-line reason into `message` (when not null; 100 characters are enough)
// on rejection and never raise.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>

#include "vobdom_export.h"

// The unit is an XML 1.0 NameChar (surrogate units never are).
VOBDOM_EXPORT bool vobIsXmlNameChar(XMLCh unit);
// Every unit is allowed in character data (pairs for characters above U+FFFF).
VOBDOM_EXPORT bool vobCheckXmlText(const XMLCh* text, uint32_t length, char* message);
VOBDOM_EXPORT bool vobCheckXmlName(const XMLCh* text, char* message);
VOBDOM_EXPORT bool vobCheckXmlQName(const XMLCh* text, char* message);
VOBDOM_EXPORT bool vobCheckXmlNcName(const XMLCh* text, char* message);
VOBDOM_EXPORT bool vobCheckXmlEncName(const XMLCh* text, char* message);
// Accepts every text.
VOBDOM_EXPORT bool vobCheckXmlUri(const XMLCh* text, char* message);

// The text when valid; else raises DOMException code 5 with the reason.
VOBDOM_EXPORT const XMLCh* zemCheckText(const XMLCh* text);
VOBDOM_EXPORT const XMLCh* zemCheckName(const XMLCh* text);
