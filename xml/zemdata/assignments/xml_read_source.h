// The source that an XML assignment reads. Emptying the target first would
// destroy a source that lies inside the target, and a target inside the
// source would be read half emptied: when the two overlap in one DOM, the
// assignment reads a deep copy of the source as it was before the call.
#pragma once
#include <xercesc/util/XercesDefs.hpp>

#include "zemdata/object.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

class ZemDcXmlReadSource {
 public:
  ZemDcXmlReadSource(const ZemDcObjectRef& target, const ZemDcObjectRef& source);
  ~ZemDcXmlReadSource();
  ZemDcXmlReadSource(const ZemDcXmlReadSource&) = delete;
  ZemDcXmlReadSource& operator=(const ZemDcXmlReadSource&) = delete;

  // The source itself, or its copy when the two overlap.
  const ZemDcObjectRef& get() const { return copy_ ? copy_ : source_; }
  bool isCopy() const { return static_cast<bool>(copy_); }

  // The DOM subtrees where the two fields are or would be created nest:
  // an array's items may overlap the target then.
  static bool mayOverlap(const ZemDcObjectRef& target, const ZemDcObjectRef& source);

 private:
  ZemDcObjectRef source_;
  ZemDcObjectRef copy_;
  // The DOM copy under a copied element; the field does not own it.
  XERCES_CPP_NAMESPACE::DOMElement* element_ = nullptr;
};
