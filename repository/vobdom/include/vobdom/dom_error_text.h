// One-line texts for the exceptions of Xerces-C, for error reports.
#pragma once

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <string>

#include "vobdom_export.h"

// "DOMException(<code>): <text of the code>"; a code outside 1 to 15 raises
// VOBRC_INTERNAL_ERROR.
VOBDOM_EXPORT std::string vobGetErrorMsg(const xercesc::DOMException& e);
// "<message>": such an exception knows no place in the document; out of
// memory raises VOBRC_OUT_OF_MEMORY.
VOBDOM_EXPORT std::string vobGetErrorMsg(const xercesc::XMLException& e);
// "<message> ( line <line>, char <column> )", or "<message>" alone when the
// parser knew no place (line 0); out of memory raises VOBRC_OUT_OF_MEMORY.
VOBDOM_EXPORT std::string vobGetErrorMsg(const xercesc::SAXParseException& e);
