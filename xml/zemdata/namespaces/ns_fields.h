// Small views of the field tree that the namespace operations share.
#pragma once
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem_base.h"

// The document field of the field's tree.
inline ZemDcXmlDoc& zemDcNsDocument(const ZemDcXmlField& field) {
  return *static_cast<ZemDcXmlDoc*>(field.getDoc()->cast(ZEMDC_XMLDOC));
}

// The field as an element base (class id 49 or derived), or null.
inline ZemDcXmlElemBase* zemDcAsElemBase(ZemDcXmlField* field) {
  if (!field || !field->canCast(ZEMDC_XMLELEMBASE)) return nullptr;
  return static_cast<ZemDcXmlElemBase*>(field->cast(ZEMDC_XMLELEMBASE));
}

// The element base above this one in the field tree, or null at the first
// parent that is none (the document) or at the top.
inline const ZemDcXmlElemBase* zemDcElemBaseParent(const ZemDcXmlElemBase& element) {
  return zemDcAsElemBase(element.getXmlParent());
}
