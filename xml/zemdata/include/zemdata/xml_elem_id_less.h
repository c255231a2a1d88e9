// ZemDcXmlElemIdLess: the order of child identifiers in an element's cache
// of child fields: kind, name, filter name, filter value. The index takes
// no part, so the occurrences of one name share a key.
#pragma once
#include "zem_export.h"

class ZemDcXmlId;

class ZEM_EXPORT ZemDcXmlElemIdLess {
 public:
  bool operator()(const ZemDcXmlId* a, const ZemDcXmlId* b) const;
};
