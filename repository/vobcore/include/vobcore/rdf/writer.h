// The RDF/XML writer: the top-level resource of a definition built in code
// becomes the compact RDF/XML text stored in the "definition" attribute —
// the type as element name, single literals as attributes, repeated ones
// as child elements, nested resources as property elements (typed ones
// wrapped with rdf:parseType="Inline"). Names are written without prefix.
// What it writes, the RDF/XML reader reads back equal (references by
// identifier other than the type are not written).
#pragma once

#include <xercesc/dom/DOM.hpp>

#include <string>

#include "vobcore/rdf/model.h"
#include "vobcore_export.h"

class VOBCORE_EXPORT RdfWriter {
 public:
  // A new document (the caller releases it) whose element is the resource's.
  static xercesc::DOMDocument* createDocument(const RdfResource* resource);
  // The element of the resource, not attached; with a tag, the property
  // element of a nested resource named by the tag.
  static xercesc::DOMElement* makeElement(xercesc::DOMDocument* doc, const RdfResource& resource,
                                          const XMLCh* tag);
  // Appends a child element holding the text; blanks at the text's edges,
  // which the reader trims otherwise, are kept by xml:space="preserve".
  static xercesc::DOMElement* addTextElement(xercesc::DOMElement& parent, const XMLCh* name,
                                             const std::u16string& text);
  // The document element as definition text: UTF-8 bytes, pure ASCII
  // (character references), no declaration, no line ends.
  static std::string makeDefinition(const xercesc::DOMDocument* doc);
};
