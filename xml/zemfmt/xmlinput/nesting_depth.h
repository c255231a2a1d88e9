// How deep the elements of an XML text nest, counted by a scan of its
// tags (comments, processing instructions, CDATA sections and
// declarations skipped, quoted attribute values honoured). Used to refuse
// stored documents, such as XML Schemas, that nest deeper than the XML
// parser may safely recurse.
#pragma once
#include <cstddef>
#include <string_view>

// True when some element lies deeper than `limit`.
bool zemNestsDeeperThan(std::u16string_view text, size_t limit);
