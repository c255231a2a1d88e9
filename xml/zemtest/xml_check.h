// The XML check of a message, in place of the outside document library the
// utility was made for: the message is parsed with validation against the
// XML document definition its format name names (its schema or DTD from
// the repository), else checked for being well formed. Failures raise the
// parser's error.
#pragma once

#include <xercesc/dom/DOMDocument.hpp>

#include <cstdint>

// The parsed document, which the caller releases. options: 1 validates
// where a definition gives the grammar; reserved must be null.
xercesc::DOMDocument* zemParseDoc(const void* data, uint32_t length, const char* formatName,
                                  uint32_t options, void* reserved);
