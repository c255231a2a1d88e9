/*
 * Empties an element and keeps it marked as being cleaned while the object lives. set() saves the
 * element's earlier mark before it clears the element and sets the new one, and the destructor, or
 * a change to another element, puts the saved mark back.
 */
#include "zemdata/xml_elem_cleaner.h"

ZemDcXmlElemCleaner::ZemDcXmlElemCleaner(const ZemDcRef<ZemDcXmlElem>& elem, bool keepXsiType,
                                         bool keepOwnNsDecl) {
  set(elem, keepXsiType, keepOwnNsDecl);
}

// Copying does not clear again; both objects write the same saved mark back.
ZemDcXmlElemCleaner::ZemDcXmlElemCleaner(const ZemDcXmlElemCleaner& other)
    : elem_(other.elem_), saved_(other.saved_) {}

ZemDcXmlElemCleaner& ZemDcXmlElemCleaner::operator=(const ZemDcXmlElemCleaner& other) {
  if (elem_.get() != other.elem_.get()) {
    // The element let go gets its own mark back.
    if (elem_) elem_->setCleaning(saved_);
    elem_ = other.elem_;
  }
  saved_ = other.saved_;
  return *this;
}

ZemDcXmlElemCleaner::~ZemDcXmlElemCleaner() {
  if (elem_) elem_->setCleaning(saved_);
}

void ZemDcXmlElemCleaner::set(const ZemDcRef<ZemDcXmlElem>& elem, bool keepXsiType,
                              bool keepOwnNsDecl) {
  // A second set on the same element keeps the mark saved first.
  if (elem.get() != elem_.get()) {
    if (elem_) elem_->setCleaning(saved_);
    elem_ = elem;
    if (elem_) saved_ = elem_->isCleaning();
  }
  if (!elem_) return;
  elem_->clearElem(keepXsiType, keepOwnNsDecl);
  elem_->setCleaning(true);
}
