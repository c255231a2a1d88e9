// The upward search for a namespace declaration, as a loop: it climbs until
// an element answers, then settles the answer on the way back down.
#include "namespaces/ns_search.h"

#include <xercesc/util/XMLUni.hpp>

#include <vector>

#include "namespaces/ns_dom.h"
#include "zemdata/xml_assignment.h"
#include "zemdata/xml_name.h"
#include "zemutil/error_raise.h"

namespace {

constexpr const char* UNIT = "zemdata/zemdcxml";
constexpr int32_t DEFINITION_LEVEL = 0x7FFFFFFF;

class Search {
 public:
  Search(ZemDcNsChain& chain, const ZemDcXmlNsPair& key, VobUniString& prefix, int64_t depth)
      : chain_(chain), key_(key), prefix_(prefix), depth_(depth) {}

  // An element on the way could not be made (rc tells why).
  bool failed() const { return failed_; }

  ZemDcNsSearchResult run(VobRc& rc, VobUniString& declName, bool generated) {
    ZemDcNsSearchResult result = climb(rc, declName, generated);
    if (failed_) return ZEMDC_NS_CONFLICT;
    for (size_t up = answeredAt_; up-- > 0;) {
      if (result == ZEMDC_NS_DECLARE_BELOW)
        result = declareAt(up);
      else if (result == ZEMDC_NS_CACHED)
        result = confirmCached(up);
    }
    return result;
  }

 private:
  // The declaration belongs here or below: written when this element lies
  // at or below the level where it belongs.
  ZemDcNsSearchResult declareAt(size_t up) {
    if (depth_ - static_cast<int64_t>(up) < 0) return ZEMDC_NS_DECLARE_BELOW;
    zemDcAddNsDecl(*elements_[up], prefix_, key_.second);
    return ZEMDC_NS_DECLARED;
  }

  // An element above answered from its cache with the prefix in hand; it
  // holds here unless this element binds that prefix to another URI.
  ZemDcNsSearchResult confirmCached(size_t up) {
    const auto* decl = zemDcFindNsDecl(*elements_[up], zemNsDeclAttrName(prefix_.c_str()));
    if (decl && zemDcNsDeclText(*decl) != key_.second) return ZEMDC_NS_CONFLICT;
    chain_.storeCached(up, key_, prefix_);
    return ZEMDC_NS_CACHED;
  }

  // Goes up until an element answers; answeredAt_ is that element.
  ZemDcNsSearchResult climb(VobRc& rc, VobUniString& declName, bool generated) {
    for (size_t up = 0;; ++up) {
      answeredAt_ = up;
      if (!generated) {
        if (const VobUniString* cached = chain_.findCached(up, key_)) {
          prefix_ = *cached;
          return ZEMDC_NS_CACHED;
        }
      }
      if (declName.empty()) declName = zemNsDeclAttrName(prefix_.c_str());
      xercesc::DOMElement* element = chain_.makeElement(up, rc);
      if (!element) {
        failed_ = true;
        return ZEMDC_NS_CONFLICT;
      }
      elements_.push_back(element);
      if (const auto* decl = zemDcFindNsDecl(*element, declName)) {
        if (zemDcNsDeclText(*decl) != key_.second) return ZEMDC_NS_CONFLICT;
        chain_.storeCached(up, key_, prefix_);
        declName = VobUniString();
        return ZEMDC_NS_DECLARED;
      }
      if (chain_.hasParent(up)) continue;
      // The top: nothing to declare for no namespace, and a default
      // namespace is never declared by this search.
      if (key_.second.empty()) return ZEMDC_NS_DECLARED;
      if (prefix_.empty()) return ZEMDC_NS_CONFLICT;
      return declareAt(up);
    }
  }

  ZemDcNsChain& chain_;
  const ZemDcXmlNsPair& key_;
  VobUniString& prefix_;
  int64_t depth_;
  std::vector<xercesc::DOMElement*> elements_;
  size_t answeredAt_ = 0;
  bool failed_ = false;
};

// One search; `failed` tells whether it stopped at an element that could
// not be made.
ZemDcNsSearchResult search(ZemDcNsChain& chain, VobRc& rc, const ZemDcXmlNsPair& key,
                           VobUniString& prefix, VobUniString& declName, int64_t depth,
                           bool generated, bool& failed) {
  Search one(chain, key, prefix, depth);
  ZemDcNsSearchResult result = one.run(rc, declName, generated);
  failed = one.failed();
  return result;
}

}  // namespace

ZemDcNsSearchResult zemDcCheckAndCreateNs(ZemDcNsChain& chain, VobRc& rc, const ZemDcXmlNsPair& key,
                                          VobUniString& prefix, VobUniString& declName,
                                          int64_t depth, bool generated) {
  bool failed = false;
  return search(chain, rc, key, prefix, declName, depth, generated, failed);
}

bool zemDcCreateNsDecl(ZemDcNsChain& chain, VobRc& rc, const ZemDcXmlName& name, int32_t level,
                       VobUniString& prefix) {
  ZEM_CHECK(!name.getUri().isUnknown(), UNIT);
  // The xml prefix needs no declaration, and may have none but its own.
  if (name.getUri().get() == VobUniString(xercesc::XMLUni::fgXMLURIName)) {
    prefix = VobUniString(xercesc::XMLUni::fgXMLString);
    return true;
  }
  if (level == 0) level = DEFINITION_LEVEL;
  // A level below the start (a caller's "no level") declares at the start
  // at the latest, so the new node never gets a prefix declared nowhere.
  const int64_t depth = level > 0 ? int64_t{level} - 1 : 0;
  const VobUniString& uri = name.getUri().get();
  prefix = uri.empty() ? VobUniString() : name.getPrefix();
  const ZemDcXmlNsPair key(prefix, uri);
  VobUniString declName;
  bool failed = false;
  ZemDcNsSearchResult result = search(chain, rc, key, prefix, declName, depth, false, failed);
  if (failed) return false;
  if (result != ZEMDC_NS_CONFLICT) return true;
  if (uri.empty()) return false;
  const VobUniString base = key.first.empty() ? VobUniString("zem") : key.first;
  for (uint32_t counter = 1;; ++counter) {
    prefix = zemDcNumberedPrefix(base, counter);
    declName = zemNsDeclAttrName(prefix.c_str());
    result = search(chain, rc, key, prefix, declName, depth, true, failed);
    if (failed) return false;
    if (result != ZEMDC_NS_CONFLICT) return true;
  }
}
