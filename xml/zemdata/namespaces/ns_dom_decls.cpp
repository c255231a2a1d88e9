// Namespace declarations written into the DOM by element fields: the
// "xmlns" attribute itself, and the upward search that puts a declaration
// in force for a new node, with each element's declaration cache.
#include <vector>

#include "child_fields/children_info.h"
#include "namespaces/ns_dom.h"
#include "namespaces/ns_search.h"

// The element fields from the start of a search upward, each met once.
class ZemDcXmlElem::NsChain : public ZemDcNsChain {
 public:
  explicit NsChain(ZemDcXmlElem& start) : elements_{&start} {}

  bool hasParent(size_t up) override {
    if (up + 1 < elements_.size()) return true;
    ZemDcXmlElem* parent = elements_[up]->getXmlParentElem();
    if (!parent) return false;
    elements_.push_back(parent);
    return true;
  }
  const VobUniString* findCached(size_t up, const ZemDcXmlNsPair& key) override {
    const ZemDcXmlNsPairMap* cache = elements_[up]->getNsDeclCache();
    if (!cache) return nullptr;
    auto it = cache->find(key);
    return it == cache->end() ? nullptr : &it->second;
  }
  void storeCached(size_t up, const ZemDcXmlNsPair& key, const VobUniString& prefix) override {
    elements_[up]->createNsDeclCache()[key] = prefix;
  }
  xercesc::DOMElement* makeElement(size_t up, VobRc& rc) override {
    return elements_[up]->createElement(rc);
  }

 private:
  std::vector<ZemDcXmlElem*> elements_;
};

void ZemDcXmlElemBase::addNsDecl(xercesc::DOMElement& element, const VobUniString& prefix,
                                 const VobUniString& uri) {
  zemDcAddNsDecl(element, prefix, uri);
}

bool ZemDcXmlElem::createNsDecl(VobRc& rc, const ZemDcXmlName& name, int32_t level,
                                VobUniString& prefix) {
  NsChain chain(*this);
  return zemDcCreateNsDecl(chain, rc, name, level, prefix);
}

ZemDcXmlElem::CreateNsResult ZemDcXmlElem::checkAndCreateNs(VobRc& rc, const NsKey& key,
                                                            VobUniString& prefix,
                                                            VobUniString& declName, int64_t depth,
                                                            bool generated) {
  NsChain chain(*this);
  return static_cast<CreateNsResult>(
      zemDcCheckAndCreateNs(chain, rc, key, prefix, declName, depth, generated));
}

ZemDcXmlNsPairMap* ZemDcXmlElem::getNsDeclCache() const {
  return children_ ? &children_->nsDeclCache : nullptr;
}

ZemDcXmlNsPairMap& ZemDcXmlElem::createNsDeclCache() { return createChildrenInfo().nsDeclCache; }

void ZemDcXmlElem::clearNsDeclCache() {
  if (children_) children_->nsDeclCache.clear();
}

static_assert(ZemDcXmlElem::NS_CONFLICT == static_cast<uint32_t>(ZEMDC_NS_CONFLICT) &&
              ZemDcXmlElem::NS_DECLARE_BELOW == static_cast<uint32_t>(ZEMDC_NS_DECLARE_BELOW) &&
              ZemDcXmlElem::NS_DECLARED == static_cast<uint32_t>(ZEMDC_NS_DECLARED) &&
              ZemDcXmlElem::NS_CACHED == static_cast<uint32_t>(ZEMDC_NS_CACHED));
