/*
 * Checks which xmlns attributes and prefixes appear in the DOM when fields create their elements.
 * Declarations are made on the fields or parsed from the text, a child is addressed, and the whole
 * document is compared once the child has been created. Creations in one test build on each other:
 * a declaration written for one child is reused, or its prefix avoided, for the next, so their
 * order is part of the expected text.
 */
#include <gtest/gtest.h>

#include "namespaces/ns_dom.h"
#include "namespaces/tests/ns_test_support.h"
#include "zemutil/return_codes.h"

namespace {

TEST(NsDomFields, AnEmptyPrefixedRootDeclaresItsPrefix) {
  // The root is made from a name here, not from parsed text, so no xmlns attribute exists and
  // creating the root has to write its own.
  NsFieldDoc doc = nsNamedDoc("p", "r", "urn:a");
  EXPECT_EQ(nsCreated(doc, doc.root()), "<p:r xmlns:p=\"urn:a\"/>");
}

TEST(NsDomFields, APrefixBoundElsewhereIsNumbered) {
  NsFieldDoc doc = nsParsedDoc("<r xmlns:p='urn:b'/>");
  // The DOM root already binds p to urn:b, while the field side now says urn:a. Creating x
  // therefore numbers the wanted prefix, giving p1. The path still reads p:x; only the real prefix
  // changes.
  doc.root().declareNs(nsU("p"), nsU("urn:a"));
  ZemDcRef<ZemDcXmlElem> x = nsElem(doc.root(), "p:x");
  ASSERT_TRUE(x);
  EXPECT_EQ(nsCreated(doc, *x), "<r xmlns:p=\"urn:b\" xmlns:p1=\"urn:a\"><p1:x/></r>");
  VobRc rc;
  EXPECT_EQ(x->getRealPrefix(rc), nsU("p1"));
}

TEST(NsDomFields, UnprefixedChildrenShareAGeneratedPrefix) {
  NsFieldDoc doc = nsParsedDoc("<r><a/></r>");
  ZemDcRef<ZemDcXmlElem> a = nsElem(doc.root(), "a");
  doc.root().declareNs(nsU(""), nsU("urn:d"));
  a->declareNs(nsU(""), nsU("urn:e"));
  // x and y take urn:e from a, the nearest default, and z takes urn:d from the root. An xmlns
  // attribute on r would also pull the unprefixed a into urn:d when the text is read again, so a
  // generated prefix is written.
  ZemDcRef<ZemDcXmlElem> x = nsElem(*a, "x");
  ZemDcRef<ZemDcXmlElem> y = nsElem(*a, "y");
  ZemDcRef<ZemDcXmlElem> z = nsElem(doc.root(), "z");
  ASSERT_TRUE(x && y && z);
  // The default sits on a, so zem1 is written there, and y finds it. The search for z starts at r
  // and does not see what a declares, which is why it can use zem1 a second time.
  EXPECT_EQ(nsCreated(doc, *x), "<r><a xmlns:zem1=\"urn:e\"><zem1:x/></a></r>");
  EXPECT_EQ(nsCreated(doc, *y), "<r><a xmlns:zem1=\"urn:e\"><zem1:x/><zem1:y/></a></r>");
  // Another URI at the top: zem1 is free there.
  EXPECT_EQ(nsCreated(doc, *z),
            "<r xmlns:zem1=\"urn:d\"><a xmlns:zem1=\"urn:e\"><zem1:x/><zem1:y/></a><zem1:z/></r>");
}

TEST(NsDomFields, AGeneratedPrefixTakenAtTheSameElementCountsOn) {
  NsFieldDoc doc = nsParsedDoc("<r/>");
  // p already stands for urn:a on the field side, but an unprefixed name does not borrow it: y
  // below is still written with a generated prefix.
  doc.root().declareNs(nsU("p"), nsU("urn:a"));
  doc.root().declareNs(nsU("q"), nsU("urn:b"));
  ZemDcRef<ZemDcXmlElem> x = nsElem(doc.root(), "x");
  ASSERT_TRUE(x);
  // x is in no namespace: no declaration.
  EXPECT_EQ(nsCreated(doc, *x), "<r><x/></r>");
  doc.root().declareNs(nsU(""), nsU("urn:a"));
  ZemDcRef<ZemDcXmlElem> y = nsElem(doc.root(), "y");
  ASSERT_TRUE(y);
  // y itself is in urn:a through the root, and its children are in urn:b through this default.
  // Creating z first creates y as zem1:y; declaring zem1 again on y would rebind the prefix y is
  // written with, so z gets zem2.
  y->declareNs(nsU(""), nsU("urn:b"));
  ZemDcRef<ZemDcXmlElem> z = nsElem(*y, "z");
  ASSERT_TRUE(z);
  EXPECT_EQ(nsCreated(doc, *z),
            "<r xmlns:zem1=\"urn:a\"><x/><zem1:y xmlns:zem2=\"urn:b\"><zem2:z/></zem1:y></r>");
}

TEST(NsDomFields, NoNamespaceBelowADefaultUndeclaresIt) {
  NsFieldDoc doc = nsParsedDoc("<r xmlns='urn:d'><a xmlns=''><b/></a></r>");
  // Neither name has a namespace, since nothing is declared on the fields. n would inherit urn:d
  // from r in the text and so carries xmlns="". The parent of m already undeclares the default, so
  // m needs nothing.
  ZemDcRef<ZemDcXmlElem> rootChild = nsElem(doc.root(), "n");
  ZemDcRef<ZemDcXmlElem> deepChild = nsElem(doc.root(), "a.m");
  ASSERT_TRUE(rootChild && deepChild);
  EXPECT_EQ(nsCreated(doc, *deepChild), "<r xmlns=\"urn:d\"><a xmlns=\"\"><b/><m/></a></r>");
  EXPECT_EQ(nsCreated(doc, *rootChild),
            "<r xmlns=\"urn:d\"><a xmlns=\"\"><b/><m/></a><n xmlns=\"\"/></r>");
}

TEST(NsDomFields, ADirtyElementForgetsItsCache) {
  NsFieldDoc doc = nsParsedDoc("<r/>");
  doc.root().declareNs(nsU(""), nsU("urn:d"));
  ZemDcRef<ZemDcXmlElem> a = nsElem(doc.root(), "a");
  ZemDcRef<ZemDcXmlElem> b = nsElem(doc.root(), "b");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(nsCreated(doc, *a), "<r xmlns:zem1=\"urn:d\"><zem1:a/></r>");
  // The cache of r is filled by the second creation: the first writes the generated prefix without
  // caching it, the second meets the attribute and stores it.
  EXPECT_EQ(nsCreated(doc, *b), "<r xmlns:zem1=\"urn:d\"><zem1:a/><zem1:b/></r>");
  // Behind the fields' back the declaration changes; the cache still holds
  // zem1 until the element turns dirty.
  doc.doc->getDocument()->getDocumentElement()->setAttributeNS(xercesc::XMLUni::fgXMLNSURIName,
                                                               u"xmlns:zem1", u"urn:other");
  // Without this the cache would still answer zem1 for urn:d, and c would land in urn:other. After
  // it the search reads the DOM again, finds zem1 taken and goes on to zem2.
  doc.root().setDirty();
  ZemDcRef<ZemDcXmlElem> c = nsElem(doc.root(), "c");
  ASSERT_TRUE(c);
  EXPECT_EQ(nsCreated(doc, *c),
            "<r xmlns:zem1=\"urn:other\" xmlns:zem2=\"urn:d\"><zem1:a/><zem1:b/><zem2:c/></r>");
}

TEST(NsDomFields, DisabledNamespacesWriteNoDeclarations) {
  NsFieldDoc doc = nsParsedDoc("<r/>", ZemDcXmlDoc::NAMESPACES_DISABLED);
  // With namespaces enabled an undeclared prefix in a path is an error; here p, and q below, are
  // written as they stand.
  ZemDcRef<ZemDcXmlElem> x = nsElem(doc.root(), "p:x");
  ASSERT_TRUE(x);
  EXPECT_EQ(nsCreated(doc, *x), "<r><p:x/></r>");
  ZemDcRef<ZemDcXmlAttr> k = nsAttr(*x, "@q:k");
  ASSERT_TRUE(k);
  VobRc rc;
  k->setCharData(rc, nsU("1"));
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(doc.xml(), "<r><p:x q:k=\"1\"/></r>");
}

TEST(NsDomFields, AChildDeclaredAtAPathCarriesItsOwnDefault) {
  NsFieldDoc doc = nsParsedDoc("<r/>");
  VobRc rc;
  // The default belongs to x itself, not to its parent, so x can carry it as a plain xmlns
  // attribute and needs no generated prefix.
  doc.root().declareNs(rc, nsPath("x"), nsU(""), nsU("urn:d"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ZemDcRef<ZemDcXmlElem> x = nsElem(doc.root(), "x");
  ZemDcRef<ZemDcXmlElem> y = nsElem(*x, "y");
  ASSERT_TRUE(x && y);
  EXPECT_EQ(nsCreated(doc, *x), "<r><x xmlns=\"urn:d\"/></r>");
  // Below it the default is in force for names of its URI.
  EXPECT_EQ(nsCreated(doc, *y), "<r><x xmlns=\"urn:d\"><y/></x></r>");
}

}  // namespace
