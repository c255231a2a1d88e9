// Syntax errors of the RDF/XML reader.
#pragma once

#include <xercesc/dom/DOM.hpp>

#include <string>

// "Syntax error: " and the message, as VOBRC_RDFPARSER_ERROR.
[[noreturn]] void rdfSyntaxError(const std::string& message);
// The same with "\nXML context:\n" and the node in its parent element.
[[noreturn]] void rdfNodeError(const xercesc::DOMNode* node, const std::string& message);
// The same for an attribute, shown on its element.
[[noreturn]] void rdfAttrError(const xercesc::DOMAttr* attribute, const std::string& message);
// printf-style message with one text argument, cut to 4,095 bytes.
std::string rdfFormat(const char* format, const std::string& argument);
std::string rdfText(const XMLCh* text);
