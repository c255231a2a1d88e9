/*
 * Checks how namespace declarations are kept on fields, how names resolve against them and which
 * prefix is given back for a URI. Each test parses a short document, declares prefixes on its
 * elements and reads the declaration map, the resolved level or the prefix. Declarations change
 * the fields alone; the DOM text follows when an element is created. The order of calls inside a
 * test matters, because a later declaration higher up takes away entries made earlier below it.
 */
#include <gtest/gtest.h>

#include "namespaces/tests/ns_test_support.h"
#include "zemdata/options.h"
#include "zemdata/xml_elem_array.h"
#include "zemutil/return_codes.h"

namespace {

using Decls = ZemDcXmlElemBase::NsDeclMap;

// Turns a null map into an empty one, so a comparison with Decls{} holds both for an element that
// has no map and for one that lost its last entry. The result is a copy and does not follow later
// declarations.
Decls declsOf(const ZemDcXmlElemBase& element) {
  return element.getNsDecls() ? *element.getNsDecls() : Decls();
}

TEST(NsDeclarations, DisabledNamespacesRefuseEveryQuery) {
  NsFieldDoc doc = nsParsedDoc("<r><a/></r>", ZemDcXmlDoc::NAMESPACES_DISABLED);
  ZemDcRef<ZemDcXmlElem> a = nsElem(doc.root(), "a");
  ASSERT_TRUE(a);
  {
    // Each block has its own VobRc: a code left over from the call before would satisfy the next
    // check even if that call had set nothing.
    VobRc rc;
    doc.root().declareNs(rc, nsPath("a"), nsU("p"), nsU("urn:a"), 0);
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_XMLNS_DISABLED));
    EXPECT_STREQ(rc.getMsg(), "XML namespaces handling is not enabled.");
    // The refusal comes before anything is stored: the target of the path has no map at all.
    EXPECT_EQ(a->getNsDecls(), nullptr);
  }
  {
    VobRc rc;
    // An empty prefix is also a valid answer, so only the code in rc tells a refusal from an
    // element without a prefix.
    EXPECT_EQ(a->getTranslPrefix(rc), nsU(""));
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_XMLNS_DISABLED));
  }
  {
    VobRc rc;
    EXPECT_EQ(a->getRealPrefix(rc), nsU(""));
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_XMLNS_DISABLED));
  }
  {
    VobRc rc;
    a->declareNs3(rc, nsU("p"), nsU("x"), nsU("urn:a"));
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_XMLNS_DISABLED));
  }
}

TEST(NsDeclarations, PathFormChecksItsArguments) {
  struct Case {
    const char* path;
    const char* prefix;
    const char* uri;
    uint32_t code;
    const char* message;
  };
  // Rows with code 0 must be accepted. Pairs of rows show where the limit runs: p may not take an
  // empty URI but the empty prefix may, since that only undeclares the default; xml is refused
  // with urn:a and accepted with its own reserved URI; p is refused the reserved xmlns URI but may
  // have urn:a. An empty path means the root itself, so those rows test the prefix and URI checks
  // without any path step.
  const Case cases[] = {
      {"", "p", "", ZEMRC_INVALID_PARAM, "Prefix can be bound to an empty URI."},
      {"@a", "p", "urn:a", ZEMRC_INVALID_FIELD_NAME,
       "Last field in namespace declaration path should be XML element."},
      {"p:x[1]", "p", "urn:a", ZEMRC_INVALID_FIELD_NAME,
       "Last field in namespace declaration path should be XML element without [] operator."},
      {"p:x[@k=1]", "p", "urn:a", ZEMRC_INVALID_FIELD_NAME,
       "Last field in namespace declaration path should be XML element without [] operator."},
      {"", "xmlns", "urn:a", ZEMRC_INVALID_PARAM,
       "Prefix 'xmlns' can't be redeclared because it is defined by MDR definition or reserved."},
      {"", "xml", "urn:a", ZEMRC_INVALID_PARAM,
       "Prefix 'xml' can't be redeclared because it is defined by MDR definition or reserved."},
      {"", "p", "http://www.w3.org/2000/xmlns/", ZEMRC_INVALID_PARAM,
       "Prefix 'p' can't be redeclared because it is defined by MDR definition or reserved."},
      {"", "xml", "http://www.w3.org/XML/1998/namespace", 0, ""},
      {"", "", "", 0, ""},
      {"", "p", "urn:a", 0, ""},
  };
  for (const Case& c : cases) {
    // An accepted row leaves its declaration on the root, so each row starts with a new document.
    NsFieldDoc doc = nsParsedDoc("<r/>");
    VobRc rc;
    doc.root().declareNs(rc, nsPath(c.path), nsU(c.prefix), nsU(c.uri), 0);
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(c.code)) << c.path;
    EXPECT_STREQ(rc.getMsg(), c.message) << c.path;
  }
}

TEST(NsDeclarations, OnTheElementItselfReplacesAndMarksTheAncestors) {
  NsFieldDoc doc = nsParsedDoc("<r><a><b/></a></r>");
  ZemDcRef<ZemDcXmlElem> b = nsElem(doc.root(), "a.b");
  ZemDcRef<ZemDcXmlElem> a = nsElem(doc.root(), "a");
  ASSERT_TRUE(b && a);
  EXPECT_FALSE(a->hasNsDecl());
  VobRc rc;
  // The empty path addresses b itself. The second call overwrites urn:a with urn:b under the same
  // prefix, and the third is kept as an entry of its own although both its strings are empty, so
  // two entries remain after three calls.
  b->declareNs(rc, nsPath(""), nsU("p"), nsU("urn:a"), 0);
  b->declareNs(rc, nsPath(""), nsU("p"), nsU("urn:b"), 0);
  b->declareNs(rc, nsPath(""), nsU(""), nsU(""), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(declsOf(*b), (Decls{{nsU(""), nsU("")}, {nsU("p"), nsU("urn:b")}}));
  EXPECT_TRUE(b->hasNsDecl());
  // hasNsDecl also covers declarations further down: a declared nothing itself, was false before
  // the calls and turns true because of b.
  EXPECT_TRUE(a->hasNsDecl());
  EXPECT_TRUE(doc.root().hasNsDecl());
  // Declarations stay on the field side until a node needs them.
  EXPECT_EQ(doc.xml(), "<r><a><b/></a></r>");
}

TEST(NsDeclarations, AtAPathTheChildTakesTheUriAndKeepsItsPrefix) {
  NsFieldDoc doc = nsParsedDoc("<r><a/></r>");
  VobRc rc;
  // The declaration goes to the last step of the path. No element above binds p, so p:x can take
  // its URI only from the declaration being made, whose prefix is the same.
  doc.root().declareNs(rc, nsPath("a.p:x"), nsU("p"), nsU("urn:p"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ZemDcRef<ZemDcXmlElem> x = nsElem(doc.root(), "a.p:x");
  ASSERT_TRUE(x);
  EXPECT_EQ(x->getId().getName().getUri().get(), nsU("urn:p"));
  EXPECT_EQ(declsOf(*x), (Decls{{nsU("p"), nsU("urn:p")}}));
  EXPECT_EQ(x->getTranslPrefix(rc), nsU("p"));
  // The child carries its own declaration when it is made.
  EXPECT_EQ(nsCreated(doc, *x), "<r><a><p:x xmlns:p=\"urn:p\"/></a></r>");
  // Another prefix at a path: the child is found by its own name.
  doc.root().declareNs(rc, nsPath("a"), nsU("q"), nsU("urn:q"), 0);
  ZemDcRef<ZemDcXmlElem> a = nsElem(doc.root(), "a");
  EXPECT_EQ(declsOf(*a), (Decls{{nsU("q"), nsU("urn:q")}}));
}

TEST(NsDeclarations, ADeclarationAboveRemovesThePrefixBelow) {
  NsFieldDoc doc = nsParsedDoc("<r><a><b/></a></r>");
  VobRc rc;
  doc.root().declareNs(rc, nsPath("a.b"), nsU("p"), nsU("urn:b"), 0);
  doc.root().declareNs(rc, nsPath("a.p:c"), nsU("p"), nsU("urn:c"), 0);
  doc.root().declareNs(rc, nsPath("a.b"), nsU("q"), nsU("urn:q"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ZemDcRef<ZemDcXmlElem> a = nsElem(doc.root(), "a");
  ZemDcRef<ZemDcXmlElem> b = nsElem(doc.root(), "a.b");
  ZemDcRef<ZemDcXmlElem> c = nsElem(doc.root(), "a.p:c");
  EXPECT_EQ(declsOf(*b), (Decls{{nsU("p"), nsU("urn:b")}, {nsU("q"), nsU("urn:q")}}));
  // Binding p on the root takes p from b and from p:c, although they had bound it to two other
  // URIs. Entries left there would end a search from below before it reached the root. q on b has
  // another prefix and stays; p:c had nothing but p and ends empty.
  doc.root().declareNs(nsU("p"), nsU("urn:r"));
  EXPECT_EQ(declsOf(*b), (Decls{{nsU("q"), nsU("urn:q")}}));
  EXPECT_EQ(declsOf(*c), Decls{});
  // The child namespace map of a lost its entry: p:c resolves from r now.
  ZemDcXmlName name(nsU("p"), nsU("c"));
  // Level 1 is a itself and level 2 the root, so 2 shows that a holds no entry for p. A leftover
  // from p:c would have given urn:c.
  EXPECT_EQ(a->resolveUriForName(name, false), 2);
  EXPECT_EQ(name.getUri().get(), nsU("urn:r"));
  // The flag stays.
  EXPECT_TRUE(b->hasNsDecl());
}

TEST(NsDeclarations, ItemsOfARepetitionKeepTheirOwnDeclarations) {
  NsFieldDoc doc = nsParsedDoc("<r><a><b/></a><a/></r>");
  VobRc rc;
  // REPEATING_VIEW is used to get the field for the repetition of both a elements as a whole; the
  // items are then taken from it by index.
  ZemDcRef<ZemDcField> field = doc.root().getField(rc, nsPath("a"), ZemDcOptions::REPEATING_VIEW);
  ZemDcXmlElemArray* array = nsAs<ZemDcXmlElemArray>(field);
  ASSERT_NE(array, nullptr) << rc.getMsg();
  ZemDcObjectRef first = array->getAt(rc, 0, 0);
  // canCast is asked first, so that the static_cast below is applied only to an object that really
  // is an element.
  ASSERT_TRUE(first && first->canCast(ZEMDC_XMLELEM)) << rc.getMsg();
  auto* item = static_cast<ZemDcXmlElem*>(first->cast(ZEMDC_XMLELEM));
  ASSERT_TRUE(item);
  item->declareNs(nsU("p"), nsU("urn:item"));
  ZemDcRef<ZemDcXmlElem> b = nsElem(*item, "b");
  ASSERT_TRUE(b);
  b->declareNs(nsU("p"), nsU("urn:b"));
  // The array declared nothing itself: the mark passes through it on the way up from the item and
  // from b.
  EXPECT_TRUE(array->hasNsDecl());
  // The repetition translates through its first item.
  EXPECT_EQ(array->getTranslPrefix(rc), nsU(""));
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();

  // The removal treats an item of a repetition differently from a plain child: the item keeps its
  // own p, yet the walk goes on below it and takes p from b.
  doc.root().declareNs(nsU("p"), nsU("urn:r"));
  EXPECT_EQ(declsOf(*item), (Decls{{nsU("p"), nsU("urn:item")}}));
  EXPECT_EQ(declsOf(*b), Decls{});
}

TEST(NsDeclarations, RemovalReachesADeepBranch) {
  constexpr int DEPTH = 3000;
  NsFieldDoc doc = nsParsedDoc("<r/>");
  // Index 0 is the root, so the last entry ends up DEPTH levels below it. Each round looks up the
  // next child on the entry before, which is why a null entry has to stop the test at once.
  std::vector<ZemDcRef<ZemDcXmlElem>> chain{ZemDcRef<ZemDcXmlElem>(&doc.root())};
  for (int i = 0; i < DEPTH; ++i) {
    chain.push_back(nsElem(*chain.back(), "e"));
    ASSERT_TRUE(chain.back());
  }
  chain.back()->declareNs(nsU("p"), nsU("urn:deep"));
  doc.root().declareNs(nsU("p"), nsU("urn:top"));
  EXPECT_EQ(declsOf(*chain.back()), Decls{});
  ZemDcXmlName name(nsU("p"), nsU("x"));
  // The deepest element counts as level 1, so the root, 3000 levels above it, is level 3001.
  EXPECT_EQ(chain.back()->resolveUriForName(name, false), DEPTH + 1);
  EXPECT_EQ(name.getUri().get(), nsU("urn:top"));
}

TEST(NsResolution, LevelsCountUpFromTheElement) {
  NsFieldDoc doc = nsParsedDoc("<r><a><b/></a></r>");
  ZemDcRef<ZemDcXmlElem> b = nsElem(doc.root(), "a.b");
  ZemDcRef<ZemDcXmlElem> a = nsElem(doc.root(), "a");
  doc.root().declareNs(nsU("r"), nsU("urn:r"));
  a->declareNs(nsU("a"), nsU("urn:a"));
  b->declareNs(nsU("b"), nsU("urn:b"));
  struct Case {
    const char* prefix;
    int32_t level;
    const char* uri;
    bool unknown;
  };
  // Seen from b, level 1 is b, 2 is a and 3 the root. The empty prefix with no default declared
  // gives 0 and a known URI that is empty, meaning no namespace. The undeclared q gives -1 and an
  // unknown URI, whose text is empty as well; only isUnknown separates the two.
  const Case cases[] = {
      {"b", 1, "urn:b", false}, {"a", 2, "urn:a", false}, {"r", 3, "urn:r", false},
      {"", 0, "", false},       {"q", -1, "", true},
  };
  for (const Case& c : cases) {
    ZemDcXmlName name(nsU(c.prefix), nsU("x"));
    EXPECT_EQ(b->resolveUriForName(name, false), c.level) << c.prefix;
    EXPECT_EQ(name.getUri().isUnknown(), c.unknown) << c.prefix;
    EXPECT_EQ(name.getUri().get(), nsU(c.uri)) << c.prefix;
  }
  // A known URI stays.
  ZemDcXmlName known(nsU("b"), nsU("x"), ZemDcUri(nsU("urn:other")));
  // Level 0 shows that no declaration was used: b binds this prefix to urn:b at level 1, but a
  // name that already has a URI keeps it.
  EXPECT_EQ(b->resolveUriForName(known, false), 0);
  EXPECT_EQ(known.getUri().get(), nsU("urn:other"));
}

TEST(NsResolution, ChildStepsResolveOrFailWithTheirPrefix) {
  NsFieldDoc doc = nsParsedDoc("<r xmlns:p='urn:p'><p:a k='1'/></r>");
  doc.root().declareNs(nsU("p"), nsU("urn:p"));
  VobRc rc;
  EXPECT_FALSE(nsField(rc, doc.root(), "q:x"));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_FIELD_NAME));
  EXPECT_STREQ(rc.getMsg(), "Unknown prefix 'q'. Path: q:x .");

  // A second VobRc is needed because the first still holds the error for q:x.
  VobRc filterRc;
  EXPECT_FALSE(nsField(filterRc, doc.root(), "p:a[@q:k=1]"));
  // The step is reported without its filter: the path reads p:a although the unknown prefix stands
  // in @q:k.
  EXPECT_STREQ(filterRc.getMsg(), "Unknown prefix 'q'. Path: p:a .");

  // An unprefixed filter attribute is in no namespace whatever the default.
  doc.root().declareNs(nsU(""), nsU("urn:p"));
  // With the default bound to urn:p, the plain step a means the parsed p:a. Had k taken the
  // default too, the filter would ask for k in urn:p and miss the parsed attribute, which is in no
  // namespace.
  ZemDcRef<ZemDcXmlElem> a = nsElem(doc.root(), "a[@k=1]");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->hasActualValue());
  EXPECT_EQ(a->getId().getName().getUri().get(), nsU("urn:p"));
  EXPECT_TRUE(a->getId().getFilterName().getUri().isNoNamespace());
}

TEST(NsPrefixes, TranslationFollowsTheDeclarationsInScope) {
  NsFieldDoc doc = nsParsedDoc("<r><a/></r>");
  ZemDcRef<ZemDcXmlElem> a = nsElem(doc.root(), "a");
  doc.root().declareNs(nsU("p"), nsU("urn:p"));
  doc.root().declareNs(nsU("z"), nsU("urn:two"));
  doc.root().declareNs(nsU("y"), nsU("urn:two"));
  // Hides the root's p for everything asked from a, so urn:p is declared but has no usable prefix
  // there.
  a->declareNs(nsU("p"), nsU("urn:shadow"));
  struct Case {
    const char* prefix;
    const char* uri;
    const char* translated;
  };
  // The wanted prefix is kept when it leads to the URI, as z does for urn:two; otherwise another
  // prefix in scope is taken. With none, the URI itself is written as uri(...), with a quote in it
  // escaped by a backslash. Prefixes that begin with xml come back unchanged whatever the URI, and
  // an empty URI gives the empty prefix.
  const Case cases[] = {
      {"xml", "urn:any", "xml"},
      {"xmlns", "urn:any", "xmlns"},
      {"xmlfoo", "urn:any", "xmlfoo"},
      {"z", "urn:two", "z"},
      {"q", "urn:two", "y"},         // the lower of two prefixes
      {"p", "urn:p", "uri(urn:p)"},  // p is bound otherwise below r
      {"p", "urn:shadow", "p"},
      {"q", "urn:it's", "uri(urn:it\\'s)"},
      {"q", "", ""},
  };
  for (const Case& c : cases) {
    ZemDcXmlName name(nsU(c.prefix), nsU("x"), ZemDcUri(nsU(c.uri)));
    EXPECT_EQ(a->getTranslPrefix(name, false), nsU(c.translated)) << c.prefix << " " << c.uri;
  }
}

TEST(NsPrefixes, OwnTranslatedAndRealPrefixes) {
  NsFieldDoc doc = nsParsedDoc("<r xmlns:d='urn:a'><d:x/></r>");
  // The DOM binds urn:a to d and the field side binds it to p. Path p:x still finds d:x, because
  // names match by URI, and the two prefix queries give different answers.
  doc.root().declareNs(nsU("p"), nsU("urn:a"));
  ZemDcRef<ZemDcXmlElem> x = nsElem(doc.root(), "p:x");
  ASSERT_TRUE(x && x->hasActualValue());
  VobRc rc;
  EXPECT_EQ(x->getTranslPrefix(rc), nsU("p"));
  EXPECT_EQ(x->getRealPrefix(rc), nsU("d"));
  ZemDcRef<ZemDcXmlElem> y = nsElem(doc.root(), "p:y");
  ASSERT_TRUE(y);
  EXPECT_FALSE(y->hasActualValue());
  // y has no DOM element to read a prefix from, so the answer is the prefix of its path.
  EXPECT_EQ(y->getRealPrefix(rc), nsU("p"));
  EXPECT_TRUE(rc.isOk());
}

}  // namespace
