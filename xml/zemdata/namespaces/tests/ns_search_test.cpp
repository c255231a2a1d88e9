/*
 * Runs the upward search on a chain built straight from DOM elements with a prefix cache for each,
 * so that the attributes and the caches can both be inspected afterwards. A search begins at the
 * innermost element, reuses a matching declaration, or writes one at the element its level
 * selects, with a numbered prefix where the wanted one is taken. Searches on the same chain share
 * its caches, so a repeated search can take another path than the first and still give the same
 * prefix.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "namespaces/ns_dom.h"
#include "namespaces/ns_search.h"
#include "namespaces/tests/ns_test_support.h"
#include "vobdom/dom_helpers.h"
#include "zemdata/xml_name.h"
#include "zemutil/return_codes.h"

namespace {

VobUniString uni(const char* text) { return VobUniString(text); }

// The chain of DOM elements above a start element, each with a cache.
class DomChain : public ZemDcNsChain {
 public:
  // Index 0 is the start and the last index the top element; the walk ends at the document node,
  // which is not an element. The elements are not owned, so the document has to outlive the chain.
  explicit DomChain(xercesc::DOMElement* start) {
    for (xercesc::DOMNode* node = start;
         node && node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE;
         node = node->getParentNode())
      elements_.push_back(static_cast<xercesc::DOMElement*>(node));
    caches_.resize(elements_.size());
  }
  // With three elements, 0 and 1 have a parent and 2 has none. Adding to up instead of subtracting
  // from size() keeps the unsigned comparison right for an empty chain as well.
  bool hasParent(size_t up) override { return up + 1 < elements_.size(); }
  // The pointer leads into the cache itself, so storing another prefix under the same key changes
  // the text it points to.
  const VobUniString* findCached(size_t up, const ZemDcXmlNsPair& key) override {
    auto it = caches_[up].find(key);
    return it == caches_[up].end() ? nullptr : &it->second;
  }
  void storeCached(size_t up, const ZemDcXmlNsPair& key, const VobUniString& prefix) override {
    caches_[up][key] = prefix;
  }
  xercesc::DOMElement* makeElement(size_t up, VobRc& rc) override {
    // Follows the contract of the interface: null goes together with an error in rc.
    if (up == failAt) {
      rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_PARAM));
      return nullptr;
    }
    return elements_[up];
  }
  ZemDcXmlNsPairMap& cache(size_t up) { return caches_[up]; }

  // The largest size_t matches no index, so no element fails unless a test sets this.
  size_t failAt = static_cast<size_t>(-1);

 private:
  std::vector<xercesc::DOMElement*> elements_;
  std::vector<ZemDcXmlNsPairMap> caches_;
};

// The search key consists of prefix and URI, so one local part serves for all cases. An empty uri
// makes a name that is known to be in no namespace, which differs from a name whose URI is
// unknown.
ZemDcXmlName name(const char* prefix, const char* uri) {
  return ZemDcXmlName(uni(prefix), uni("x"), ZemDcUri(uni(uri)));
}

// levels counts the steps down from the top element to the start of the search, while level is the
// resolution level counted upward from that start, with 1 for the start itself. used and written
// are the expected prefix and document text.
struct DeclCase {
  const char* xml;  // the start element is the innermost first-child
  int levels;
  const char* prefix;
  const char* uri;
  int32_t level;
  bool result;
  const char* used;
  const char* written;
};

TEST(NsSearch, DeclaresWhereTheLevelSaysOrReusesWhatIsThere) {
  // The level a name gets when a locked definition map supplies its URI; it lies beyond the top of
  // any document here.
  constexpr int32_t DEF = 0x7FFFFFFF;
  // With c as start, level 1 is c, 2 is b and 3 is a; 9 runs past the top and stops at a, and 0
  // also selects the top. A numbered prefix must be free on the whole way up, not just where it is
  // written: with p bound on a and p1 bound on b to urn:c, a p1 written on a would be hidden from
  // c by b, so p2 is taken.
  const DeclCase cases[] = {
      // Nothing declared: on the top for a definition level, else counted up.
      {"<a><b><c/></b></a>", 2, "p", "urn:a", DEF, true, "p",
       "<a xmlns:p=\"urn:a\"><b><c/></b></a>"},
      {"<a><b><c/></b></a>", 2, "p", "urn:a", 0, true, "p", "<a xmlns:p=\"urn:a\"><b><c/></b></a>"},
      {"<a><b><c/></b></a>", 2, "p", "urn:a", 1, true, "p", "<a><b><c xmlns:p=\"urn:a\"/></b></a>"},
      {"<a><b><c/></b></a>", 2, "p", "urn:a", 2, true, "p", "<a><b xmlns:p=\"urn:a\"><c/></b></a>"},
      {"<a><b><c/></b></a>", 2, "p", "urn:a", 9, true, "p", "<a xmlns:p=\"urn:a\"><b><c/></b></a>"},
      // A level below the start declares at the start.
      {"<a><b><c/></b></a>", 2, "p", "urn:a", -3, true, "p",
       "<a><b><c xmlns:p=\"urn:a\"/></b></a>"},
      // An equal declaration on the way is used.
      {"<a><b xmlns:p='urn:a'><c/></b></a>", 2, "p", "urn:a", DEF, true, "p",
       "<a><b xmlns:p=\"urn:a\"><c/></b></a>"},
      // The prefix bound elsewhere: its first free numbered form.
      {"<a xmlns:p='urn:b'><b><c/></b></a>", 2, "p", "urn:a", DEF, true, "p1",
       "<a xmlns:p=\"urn:b\" xmlns:p1=\"urn:a\"><b><c/></b></a>"},
      {"<a xmlns:p='urn:b'><b xmlns:p1='urn:c'><c/></b></a>", 2, "p", "urn:a", DEF, true, "p2",
       "<a xmlns:p=\"urn:b\" xmlns:p2=\"urn:a\"><b xmlns:p1=\"urn:c\"><c/></b></a>"},
      {"<a xmlns:p='urn:b'><b xmlns:p1='urn:a'><c/></b></a>", 2, "p", "urn:a", DEF, true, "p1",
       "<a xmlns:p=\"urn:b\"><b xmlns:p1=\"urn:a\"><c/></b></a>"},
      // No prefix: a default namespace is never declared by the search.
      {"<a><b/></a>", 1, "", "urn:a", DEF, true, "zem1", "<a xmlns:zem1=\"urn:a\"><b/></a>"},
      {"<a xmlns:zem1='urn:z'><b/></a>", 1, "", "urn:a", DEF, true, "zem2",
       "<a xmlns:zem1=\"urn:z\" xmlns:zem2=\"urn:a\"><b/></a>"},
      {"<a xmlns='urn:a'><b/></a>", 1, "", "urn:a", DEF, true, "", "<a xmlns=\"urn:a\"><b/></a>"},
      // No namespace: nothing to declare, unless a default is in force.
      {"<a><b/></a>", 1, "p", "", DEF, true, "", "<a><b/></a>"},
      {"<a xmlns=''><b/></a>", 1, "", "", DEF, true, "", "<a xmlns=\"\"><b/></a>"},
      {"<a xmlns='urn:x'><b/></a>", 1, "", "", DEF, false, "", "<a xmlns=\"urn:x\"><b/></a>"},
  };
  for (const DeclCase& c : cases) {
    NsDocPtr doc = nsParse(c.xml);
    DomChain chain(nsDescend(*doc, c.levels));
    VobRc rc;
    VobUniString prefix;
    EXPECT_EQ(zemDcCreateNsDecl(chain, rc, name(c.prefix, c.uri), c.level, prefix), c.result)
        << c.xml << " " << c.level;
    // Also holds for the row that returns false: there the result is no error but tells the caller
    // that the new node must undeclare the default itself.
    EXPECT_TRUE(rc.isOk());
    EXPECT_EQ(prefix, uni(c.used)) << c.xml << " " << c.level;
    EXPECT_EQ(domText(doc->getDocumentElement()), c.written) << c.xml << " " << c.level;
  }
}

TEST(NsSearch, CachesAFoundDeclarationAndAnswersFromIt) {
  NsDocPtr doc = nsParse("<a><b><c/></b></a>");
  DomChain chain(nsDescend(*doc, 2));
  VobRc rc;
  VobUniString prefix;
  // The first search writes the generated prefix on the top, uncached.
  ASSERT_TRUE(zemDcCreateNsDecl(chain, rc, name("", "urn:a"), 0x7FFFFFFF, prefix));
  EXPECT_EQ(prefix, uni("zem1"));
  EXPECT_TRUE(chain.cache(2).empty());
  // The next meets the attribute and caches it where it is.
  ASSERT_TRUE(zemDcCreateNsDecl(chain, rc, name("", "urn:a"), 0x7FFFFFFF, prefix));
  EXPECT_EQ(prefix, uni("zem1"));
  // The key holds the prefix asked for, here the empty one, and the cached value is the prefix in
  // use, zem1. Asking for the same URI with another prefix is therefore a different entry.
  const ZemDcXmlNsPair key(uni(""), uni("urn:a"));
  EXPECT_TRUE(chain.cache(0).empty());
  ASSERT_EQ(chain.cache(2).count(key), 1u);
  // The one after finds the cache there and caches it on the way down.
  ASSERT_TRUE(zemDcCreateNsDecl(chain, rc, name("", "urn:a"), 0x7FFFFFFF, prefix));
  EXPECT_EQ(prefix, uni("zem1"));
  for (size_t up = 0; up < 3; ++up) {
    ASSERT_EQ(chain.cache(up).count(key), 1u) << up;
    EXPECT_EQ(chain.cache(up)[key], uni("zem1"));
  }
  // A cache answers without looking at the DOM.
  chain.cache(0)[key] = uni("cached");
  VobUniString declName;
  // prefix still holds zem1 from the search above; it is emptied so that the text checked below
  // can come only from the cache.
  prefix = uni("");
  EXPECT_EQ(zemDcCheckAndCreateNs(chain, rc, key, prefix, declName, 0, false), ZEMDC_NS_CACHED);
  EXPECT_EQ(prefix, uni("cached"));
}

TEST(NsSearch, ACachedPrefixRedeclaredOnTheWayIsAConflict) {
  NsDocPtr doc = nsParse("<a xmlns:zem1='urn:a'><m xmlns:zem1='urn:other'><c/></m></a>");
  DomChain chain(nsDescend(*doc, 2));
  // Puts the entry for the top element in place as an earlier search would leave it. Seen from c,
  // zem1 means urn:other because m redeclares it, so the cached answer cannot be used. zem2 is
  // free on both elements and is written on a, which then has two prefixes for urn:a.
  chain.cache(2)[ZemDcXmlNsPair(uni(""), uni("urn:a"))] = uni("zem1");
  VobRc rc;
  VobUniString prefix;
  ASSERT_TRUE(zemDcCreateNsDecl(chain, rc, name("", "urn:a"), 0x7FFFFFFF, prefix));
  EXPECT_EQ(prefix, uni("zem2"));
  EXPECT_EQ(
      domText(doc->getDocumentElement()),
      "<a xmlns:zem1=\"urn:a\" xmlns:zem2=\"urn:a\"><m xmlns:zem1=\"urn:other\"><c/></m></a>");
}

TEST(NsSearch, AFailedElementEndsTheSearch) {
  NsDocPtr doc = nsParse("<a><b><c/></b></a>");
  DomChain chain(nsDescend(*doc, 2));
  // Index 1 is b, in the middle of the chain. The search has passed c by then, but writes nothing
  // on the way up, so the text stays unchanged and the code set by the chain reaches the caller.
  chain.failAt = 1;
  VobRc rc;
  VobUniString prefix;
  EXPECT_FALSE(zemDcCreateNsDecl(chain, rc, name("p", "urn:a"), 0x7FFFFFFF, prefix));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_PARAM));
  EXPECT_EQ(domText(doc->getDocumentElement()), "<a><b><c/></b></a>");
}

TEST(NsSearch, AnUnknownUriIsAFault) {
  NsDocPtr doc = nsParse("<a/>");
  DomChain chain(doc->getDocumentElement());
  VobRc rc;
  VobUniString prefix;
  // Built without a URI, so it is unknown rather than empty. A name has to be resolved before it
  // is given to the search; otherwise an exception is raised, and rc is not the channel for it.
  ZemDcXmlName unknown(uni("p"), uni("x"));
  EXPECT_EQ(raised([&] { zemDcCreateNsDecl(chain, rc, unknown, 1, prefix); }).getReturnCode(),
            ZEMRC_INTERNAL_ERROR);
}

TEST(NsSearch, ADeepDocumentCostsNoStack) {
  // A search that called itself for each parent would need 200000 stack frames here.
  constexpr int DEPTH = 200000;
  NsDocPtr doc = nsParse("<a/>");
  xercesc::DOMElement* element = doc->getDocumentElement();
  // Each new element becomes the parent of the next, so the start is the innermost one and the top
  // element has index DEPTH in the chain.
  for (int i = 0; i < DEPTH; ++i) element = zemAddElem(element, u"e");
  DomChain chain(element);
  VobRc rc;
  VobUniString prefix;
  ASSERT_TRUE(zemDcCreateNsDecl(chain, rc, name("p", "urn:a"), 0x7FFFFFFF, prefix));
  EXPECT_NE(zemDcFindNsDecl(*doc->getDocumentElement(), uni("xmlns:p")), nullptr);
  ASSERT_TRUE(zemDcCreateNsDecl(chain, rc, name("p", "urn:a"), 0x7FFFFFFF, prefix));
  // The second search has gone all the way up to the attribute on the top element, and the entry
  // is cached there.
  EXPECT_EQ(chain.cache(DEPTH).size(), 1u);
  ASSERT_TRUE(zemDcCreateNsDecl(chain, rc, name("p", "urn:a"), 0x7FFFFFFF, prefix));
  // The third search takes the prefix from the cache at the top and stores it on the way back down
  // to index 0, so both directions cover the full depth.
  EXPECT_EQ(chain.cache(0).size(), 1u);
  EXPECT_EQ(prefix, uni("p"));
}

}  // namespace
