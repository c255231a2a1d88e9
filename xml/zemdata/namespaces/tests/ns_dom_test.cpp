/*
 * Checks the functions that work directly on DOM elements, without fields: writing and finding
 * xmlns attributes, telling whether a default namespace has to be undeclared, and choosing the
 * prefix for an attribute on its own element. Each case starts from a short parsed text, and where
 * a function writes, the root is turned back into text for comparison.
 */
#include <gtest/gtest.h>

#include "namespaces/ns_dom.h"
#include "namespaces/tests/ns_test_support.h"
#include "zemutil/return_codes.h"

namespace {

VobUniString u(const char* text) { return VobUniString(text); }

TEST(NsDom, DeclarationsAreWritten) {
  NsDocPtr doc = nsParse("<r/>");
  xercesc::DOMElement& root = *doc->getDocumentElement();
  zemDcAddNsDecl(root, u("p"), u("urn:a"));
  // The empty prefix gives the attribute name xmlns without a colon; its empty value undeclares
  // the default.
  zemDcAddNsDecl(root, u(""), u(""));
  EXPECT_EQ(domText(&root), "<r xmlns=\"\" xmlns:p=\"urn:a\"/>");
  // The lookup takes the full attribute name, not the prefix alone.
  const auto* decl = zemDcFindNsDecl(root, u("xmlns:p"));
  ASSERT_NE(decl, nullptr);
  // A declaration has to be in the xmlns namespace, or namespace-aware DOM calls would not find it
  // as one.
  EXPECT_EQ(VobUniString(decl->getNamespaceURI()), VobUniString(xercesc::XMLUni::fgXMLNSURIName));
  EXPECT_EQ(zemDcNsDeclText(*decl), u("urn:a"));
  // Empty, not absent.
  ASSERT_NE(zemDcFindNsDecl(root, u("xmlns")), nullptr);
  EXPECT_EQ(zemDcFindNsDecl(root, u("xmlns:q")), nullptr);
  // A prefix bound to no namespace is a fault of the caller.
  EXPECT_EQ(raised([&] { zemDcAddNsDecl(root, u("q"), u("")); }).getReturnCode(),
            ZEMRC_INTERNAL_ERROR);
}

TEST(NsDom, NoNamespaceElementUndeclaresOnlyANonEmptyDefault) {
  struct Case {
    const char* xml;
    int levels;
    bool undeclare;
  };
  // The nearest plain xmlns on the way up decides. In the third row c meets the empty xmlns on b,
  // which hides urn:x: false. In the last row b has only xmlns:p, which does not count, and a
  // supplies urn:x: true.
  const Case cases[] = {
      {"<a><b/></a>", 1, false},
      {"<a xmlns='urn:x'><b/></a>", 1, true},
      {"<a xmlns='urn:x'><b xmlns=''><c/></b></a>", 2, false},
      {"<a xmlns=''><b xmlns:p='urn:p'/></a>", 1, false},
      {"<a xmlns='urn:x'><b xmlns:p='urn:p'><c/></b></a>", 2, true},
  };
  for (const Case& c : cases) {
    NsDocPtr doc = nsParse(c.xml);
    EXPECT_EQ(zemDcMustUndeclareDefault(nsDescend(*doc, c.levels)), c.undeclare) << c.xml;
  }
  // With no element there is no default in force, hence false.
  EXPECT_FALSE(zemDcMustUndeclareDefault(nullptr));
}

TEST(NsDom, AttributePrefixOnItsElement) {
  struct Case {
    const char* xml;
    const char* prefix;
    const char* used;
    const char* written;
  };
  // The wanted prefix is used when it is free or already bound to urn:a; otherwise zem1, zem2 and
  // so on are tried by the same test. In the fourth row p and zem1 both belong to other URIs, so
  // zem2 is written; in the fifth zem1 already has urn:a and nothing is added. Unlike the upward
  // search, this does not number the wanted prefix as p1.
  const Case cases[] = {
      {"<r/>", "p", "p", "<r xmlns:p=\"urn:a\"/>"},
      {"<r xmlns:p='urn:a'/>", "p", "p", "<r xmlns:p=\"urn:a\"/>"},
      {"<r xmlns:p='urn:b'/>", "p", "zem1", "<r xmlns:p=\"urn:b\" xmlns:zem1=\"urn:a\"/>"},
      {"<r xmlns:p='urn:b' xmlns:zem1='urn:c'/>", "p", "zem2",
       "<r xmlns:p=\"urn:b\" xmlns:zem1=\"urn:c\" xmlns:zem2=\"urn:a\"/>"},
      {"<r xmlns:p='urn:b' xmlns:zem1='urn:a'/>", "p", "zem1",
       "<r xmlns:p=\"urn:b\" xmlns:zem1=\"urn:a\"/>"},
      // The default namespace is not for attributes.
      {"<r xmlns='urn:a'/>", "", "zem1", "<r xmlns=\"urn:a\" xmlns:zem1=\"urn:a\"/>"},
  };
  for (const Case& c : cases) {
    NsDocPtr doc = nsParse(c.xml);
    xercesc::DOMElement& root = *doc->getDocumentElement();
    EXPECT_EQ(zemDcDeclareOnElement(root, u(c.prefix), u("urn:a")), u(c.used)) << c.xml;
    EXPECT_EQ(domText(&root), c.written) << c.xml;
  }
}

}  // namespace
