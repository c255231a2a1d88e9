// Telling the parent element field that a child element came or went.
#pragma once
#include <cstdint>

#include "zemdata/xml_elem_base.h"

// Calls the parent's handleEvent when the parent is an element field; a
// document parent or none hears nothing.
inline void zemDcNotifyParent(ZemDcXmlTypedField& sender, ZemDcXmlElemBase::Event event,
                              int32_t index) {
  ZemDcXmlField* parent = sender.getXmlParent();
  if (!parent) return;
  auto* element = static_cast<ZemDcXmlElemBase*>(parent->cast(ZEMDC_XMLELEMBASE));
  if (element) element->handleEvent(event, &sender, index);
}
