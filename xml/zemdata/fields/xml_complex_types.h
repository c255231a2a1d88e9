// The complex types shared by every QName value, XML document field and
// processing-instruction field, built together once.
#pragma once
#include "zemdata/complex_type.h"

struct ZEM_EXPORT ZemDcXmlComplexTypes {
  // Type 45, no value type.
  static const ZemDcComplexType& qname();
  // Type 47; set from a document or an element.
  static const ZemDcComplexType& document();
  // Type 56 holding a string; set from a string.
  static const ZemDcComplexType& pi();
};
