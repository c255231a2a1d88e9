// An element's owned sub-element that a loader may set twice: the new one
// replaces the old, with a trace line naming both (format: old, new).
#pragma once

#include "common/yix_trace.h"

template <class Element>
void replaceOwned(Element*& slot, Element* replacement, const char* overwriteFormat) {
  if (!replacement) return;
  if (slot) {
    yixTrace(overwriteFormat, static_cast<const char*>(slot->getName()),
             static_cast<const char*>(replacement->getName()));
    delete slot;
  }
  slot = replacement;
}
