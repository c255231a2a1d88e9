// ZemDcXmlElemCleaner: empties an element field for an assignment and marks
// it (the filter attribute stays as it is) for as long as the guard lives.
#pragma once
#include "zemdata/xml_elem.h"

class ZEM_EXPORT ZemDcXmlElemCleaner {
 public:
  ZemDcXmlElemCleaner() = default;
  ZemDcXmlElemCleaner(const ZemDcRef<ZemDcXmlElem>& elem, bool keepXsiType, bool keepOwnNsDecl);
  ZemDcXmlElemCleaner(const ZemDcXmlElemCleaner& other);
  // Takes the other's element (counted) and saved mark.
  ZemDcXmlElemCleaner& operator=(const ZemDcXmlElemCleaner& other);
  // Puts the saved mark back.
  ~ZemDcXmlElemCleaner();

  // Clears the element with the two flags, then saves and sets its mark.
  void set(const ZemDcRef<ZemDcXmlElem>& elem, bool keepXsiType, bool keepOwnNsDecl);
  const ZemDcRef<ZemDcXmlElem>& getElem() const { return elem_; }

 private:
  ZemDcRef<ZemDcXmlElem> elem_;
  bool saved_ = false;
};
