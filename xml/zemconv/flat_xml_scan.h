// A scan of the small documents of flat records without a parser: UTF-8
// or ASCII text of the plain subset only (an optional declaration of
// version 1.0 naming UTF-8 or no encoding, elements with attributes, text
// with the five predefined entities and character references). Whatever
// lies outside it (a document type, comments, processing instructions,
// CDATA, carriage returns, other encodings or an encoding hint, names
// beyond ASCII, deep nesting, long names, many attributes) leaves the
// document to the SAX reader unread, as does anything not well-formed.
// Names, attribute values and the fields' texts reach the events in UTF-8
// as they stand (references written out); text between the elements is
// only checked.
#pragma once
#include <cstddef>

#include "flat_xml_events.h"

enum class ZemFlatScan {
  READ,    // read to its end, or until the events refused it
  UNSURE,  // the SAX reader must read it
};

// Scans `bytes` into the started events; `hint` is the encoding the parse
// would be given (only an empty one lets a document without an encoding
// declaration be read here).
ZemFlatScan zemScanFlatXml(const char* bytes, size_t length, const char* hint,
                           ZemFlatXmlByteEvents& events);
// The bytes the calling thread keeps for its scans (bounded whatever the
// documents: attribute values are bounded, and text outside fields is not
// kept).
size_t zemFlatXmlScanKeptBytes();
