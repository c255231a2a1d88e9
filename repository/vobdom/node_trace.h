// Texts for trace lines of the helpers.
#pragma once

#include <xercesc/dom/DOMNode.hpp>

#include <string>

// The node trace text (as operator<< writes it).
std::string nodeTraceText(const xercesc::DOMNode* node);
// The text in the process code page, or "NULL" for null.
std::string traceText(const XMLCh* text);
