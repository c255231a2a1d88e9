// The namespace declarations that a copied element subtree needs: collected
// from the source's ancestors, thinned out by what the target already sees,
// and written on the target's top element or on the target itself.
#pragma once
#include <xercesc/dom/DOMElement.hpp>

#include <map>

#include "vobutil/uni_string.h"

class ZemDcXmlElem;

class ZemNsDeclMap {
 public:
  struct Entry {
    VobUniString uri;
    bool conflict = false;
  };

  // The declarations on the node and its element ancestors (compare false:
  // the nearest wins), or, starting from the node's parent, those the
  // target sees already (compare true: equal ones go, differing ones are
  // marked as conflicts).
  void collect(const XERCES_CPP_NAMESPACE::DOMNode* start, bool compare);
  // Writes the declarations; true when any went to the top element.
  bool declare(ZemDcXmlElem* top, XERCES_CPP_NAMESPACE::DOMElement* target) const;

  // Leaves a present key as it is.
  void insert(const VobUniString& key, const VobUniString& uri);
  const Entry* find(const VobUniString& key) const;

 private:
  std::map<VobUniString, Entry, VobUniStringLess> entries_;
};
