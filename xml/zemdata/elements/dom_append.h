// Appending nodes that a field just made to an element of the same document.
#pragma once
#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
class DOMNode;
XERCES_CPP_NAMESPACE_END

// Appends `child` as the last child of `parent`. The child must be an
// element or a text node made by the parent's document and not yet in the
// tree. Xerces-C's appendChild checks the node's kind, owner and the
// parent's ancestors through a chain of dynamic_casts on every call, most
// of the cost of building a document field by field; for such a fresh node
// those checks cannot fail, so it is linked directly through the node
// classes its kind implies (and the document's change count moves, so live
// node lists see it). A first or last sibling of another kind takes
// Xerces-C's unchecked append; a read-only parent or a document with ranges
// takes the checked appendChild.
void zemDcAppendNewChild(XERCES_CPP_NAMESPACE::DOMElement& parent,
                         XERCES_CPP_NAMESPACE::DOMNode& child);
