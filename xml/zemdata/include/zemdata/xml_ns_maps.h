// The maps behind namespace declarations made through XML fields: the
// declarations of one element (prefix to URI, in code-unit order), and the
// maps keyed by (prefix, name) pairs that an element keeps for its children:
// the URI a path declaration gave a child, and the prefix under which a URI
// is already declared in the DOM at or above the element.
#pragma once
#include <map>
#include <utility>

#include "vobutil/uni_string.h"
#include "zem_export.h"

using ZemDcXmlNsDecls = std::map<VobUniString, VobUniString>;
using ZemDcXmlNsPair = std::pair<VobUniString, VobUniString>;

// A cheap order, not an alphabetical one: first strings by fastCompare,
// then second strings by fastCompare.
class ZEM_EXPORT ZemDcXmlElemPairLess {
 public:
  bool operator()(const ZemDcXmlNsPair& a, const ZemDcXmlNsPair& b) const {
    int first = a.first.fastCompare(b.first);
    if (first != 0) return first < 0;
    return a.second.fastCompare(b.second) < 0;
  }
};

using ZemDcXmlNsPairMap = std::map<ZemDcXmlNsPair, VobUniString, ZemDcXmlElemPairLess>;
