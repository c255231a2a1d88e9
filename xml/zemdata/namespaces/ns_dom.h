// Namespace declarations in a Xerces-C DOM tree: the "xmlns" attributes
// themselves, read and written in the XMLNS namespace.
#pragma once
#include <xercesc/dom/DOMElement.hpp>

#include "vobutil/rc.h"
#include "vobutil/uni_string.h"

class ZemDcXmlName;

// The element's attribute of that declaration name (zemNsDeclAttrName), or
// null. An absent attribute and one with an empty value are told apart.
const xercesc::DOMAttr* zemDcFindNsDecl(const xercesc::DOMElement& element,
                                        const VobUniString& declName);

// The text of a declaration attribute.
VobUniString zemDcNsDeclText(const xercesc::DOMAttr& decl);

// Writes the declaration of the prefix (the default namespace when empty).
// A prefix cannot be bound to the empty URI: that is a fault of the caller.
void zemDcAddNsDecl(xercesc::DOMElement& element, const VobUniString& prefix,
                    const VobUniString& uri);

// Whether an element in no namespace, added below `parent`, must undeclare
// the default namespace: the nearest element at or above `parent` with an
// "xmlns" attribute gives it a non-empty value.
bool zemDcMustUndeclareDefault(const xercesc::DOMNode* parent);

// Makes the prefix of an attribute in `uri` usable on the element itself:
// the prefix when the element declares it for the URI or not at all (an
// empty prefix never: the default namespace is not for attributes), else
// the first of "zem1", "zem2", ... that is free or bound to the URI. An
// absent declaration is written. Returns the prefix to use.
VobUniString zemDcDeclareOnElement(xercesc::DOMElement& element, const VobUniString& prefix,
                                   const VobUniString& uri);

// The prefix with a decimal counter behind it.
VobUniString zemDcNumberedPrefix(const VobUniString& base, uint32_t counter);

// Whether the DOM can make an element or attribute of the name: it has a
// local part, and in namespace mode its URI is text that XML can hold and
// not one that only a reserved prefix may carry (the XML namespace with
// "xml", the namespace of declarations with "xmlns"). Path text reaches
// these names, and the DOM would raise or write a declaration that no
// parser reads back. 20303 in rc otherwise.
bool zemDcCheckNodeName(VobRc& rc, const ZemDcXmlName& name, bool namespaces);
