// The upward search that makes a namespace declaration available to a node
// about to be created: it reuses a declaration of the URI found at or above
// the element where it starts, writes one where the resolution level says,
// or generates a prefix when the wanted one is bound to another URI. It runs
// as a loop over the chain of elements, so a deep document costs no stack.
#pragma once
#include <xercesc/dom/DOMElement.hpp>

#include <cstddef>
#include <cstdint>

#include "vobutil/rc.h"
#include "zemdata/xml_ns_maps.h"

class ZemDcXmlName;

// The values of ZemDcXmlElem::CreateNsResult.
enum ZemDcNsSearchResult : int32_t {
  ZEMDC_NS_CONFLICT = 0,
  ZEMDC_NS_DECLARE_BELOW = 1,
  ZEMDC_NS_DECLARED = 2,
  ZEMDC_NS_CACHED = 3
};

// The elements from the start of a search upward; `up` counts the levels
// above the start (0: the start itself).
class ZemDcNsChain {
 public:
  virtual ~ZemDcNsChain() = default;
  // Whether the element at `up` has a parent element.
  virtual bool hasParent(size_t up) = 0;
  // The element's cached prefix for the key, or null.
  virtual const VobUniString* findCached(size_t up, const ZemDcXmlNsPair& key) = 0;
  virtual void storeCached(size_t up, const ZemDcXmlNsPair& key, const VobUniString& prefix) = 0;
  // The element's DOM node, created when missing; null with rc set when
  // that fails.
  virtual xercesc::DOMElement* makeElement(size_t up, VobRc& rc) = 0;
};

// One search for key (prefix asked for, URI) from the start of the chain.
// `depth` is how many levels above the start the declaration belongs;
// `prefix` becomes the prefix to use; `declName` is the declaration
// attribute looked for (formed from `prefix` when empty). Generated
// prefixes skip the caches.
ZemDcNsSearchResult zemDcCheckAndCreateNs(ZemDcNsChain& chain, VobRc& rc, const ZemDcXmlNsPair& key,
                                          VobUniString& prefix, VobUniString& declName,
                                          int64_t depth, bool generated);

// Makes sure a declaration of the name's URI is in force for a node placed
// below the start of the chain and gives the prefix to use in `prefix`.
// `level` is the resolution level counted from the start (1: the start).
// False when no declaration can be made (the new node must then declare
// its namespace itself) or when rc failed.
bool zemDcCreateNsDecl(ZemDcNsChain& chain, VobRc& rc, const ZemDcXmlName& name, int32_t level,
                       VobUniString& prefix);
