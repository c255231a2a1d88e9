// Putting the children of each element into the order its schema type
// requires, before a document is written. ZEM_DO_XML_REORDERING=off turns
// it off; ZEM_DFA_DEBUG=true prints the automata and the search effort.
#pragma once

#include <xercesc/dom/DOMElement.hpp>

#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zem_export.h"

class ZemSchElementDecl;
class ZemSchComplexTypeDef;
class ZemSchTypeDef;
class ZemXmlSchema;

class ZEM_EXPORT ZemXmlElemOrdering {
 public:
  // Checks and reorders the element and everything below it; rc is
  // ZEMRC_FORMAT_ERROR, with the path of the failing element, when the
  // content does not fit the schema.
  static void reorder(VobRc& rc, xercesc::DOMElement* element, const ZemSchElementDecl* decl,
                      ZemXmlSchema* schema);
  // The type of a child element under a parent type (xsi:type first).
  static ZemSchTypeDef* findSchTypeDef(const xercesc::DOMElement* element,
                                       ZemSchComplexTypeDef* parentType, ZemXmlSchema* schema);
  // The namespace a prefix stands for at the element; null when unknown.
  static const XMLCh* getNsUri(const xercesc::DOMElement* element, const VobUniString& prefix);
};
