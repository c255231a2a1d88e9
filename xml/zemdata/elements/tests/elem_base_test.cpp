/*
 * Exercises the lookup and creation helpers of element fields: matching DOM nodes against an
 * identifier, binding attribute prefixes, and refusing names or filter values that XML cannot
 * hold. A probe subclass opens the base's helpers for direct calls, while the remaining tests go
 * through a parsed document and the fields a path or identifier yields. Most tests compare the
 * written document afterwards, so a failed call that still changed the tree is noticed. The last
 * one covers the limited list that keeps recently used fields alive.
 */
#include <gtest/gtest.h>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include "elements/tests/schema_docs.h"
#include "zemdata/xml_pi_single.h"
#include "zemdom/schema_decl.h"

namespace {

// An element field below the root with the element base's helpers open.
class Probe : public ZemDcXmlElemScalar {
 public:
  // The document argument stays null because the parent is given. The any-element declaration is
  // needed, since a field with neither a declaration nor its use is refused at construction.
  Probe(ZemDcXmlId* id, ZemDcXmlElem* parent)
      : ZemDcXmlElemScalar(id, parent, nullptr, nullptr, ZemSchElementDecl::getAnyElement(),
                           parent->getHeap()) {
    setTemporal();  // owns its identifier, goes with its last reference
  }
  using ZemDcXmlElemBase::addAttr;
  using ZemDcXmlElemBase::findFirst;
  using ZemDcXmlElemBase::matchElement;
};

// The returned reference keeps the field alive, so a caller holds it for as long as it calls the
// helpers.
ZemDcRef<Probe> probe(ZemDcXmlElem* parent, ZemDcXmlId* id) {
  return ZemDcRef<Probe>(new Probe(id, parent));
}

// The caller owns the result unless a Probe takes it over. When a filter is given a value must
// come with it, and the index of -1 leaves the choice to the filter.
ZemDcXmlId* elemId(const char* name, const char* filter = nullptr, const char* value = nullptr) {
  if (!filter) return new ZemDcXmlId(ZemDcXmlId::ID_ELEM, ZemDcXmlName(VobUniString(name), false));
  return new ZemDcXmlId(ZemDcXmlName(VobUniString(name), false),
                        ZemDcXmlName(VobUniString(filter), false), str(value), -1);
}

// A missing element reads as "none", which keeps it apart from an element that was found but has
// empty text.
std::string nodeText(const XERCES_CPP_NAMESPACE::DOMElement* element) {
  return element ? VobUniString(element->getTextContent()).toString() : "none";
}

TEST(ZemDcXmlElemBase, FirstMatchSkipsOtherNodesAndNeedsTheExactFilter) {
  ZemDcRef<ZemDcXmlDocStandalone> doc =
      parseDoc("<r>text<!--c--><a t='x '>1</a><b t='x'>2</b><a t='x'>3</a><a>4</a></r>", 0x200);
  // This is the text node, not an element, so the search has to step over it and the comment to
  // reach the first a.
  const XERCES_CPP_NAMESPACE::DOMNode* first = doc->getRoot()->getElement()->getFirstChild();
  // Filter values compare exactly: the first a has 'x ' with a trailing space, so the filter t=x
  // passes it, skips b by name and stops at the a holding 3.
  const struct {
    ZemDcXmlId* id;
    const char* found;
  } cases[] = {
      {elemId("a"), "1"},           {elemId("a", "t", "x"), "3"},
      {elemId("a", "t", ""), "4"},  // no attribute reads as empty
      {elemId("b", "t", "x"), "2"}, {elemId("c"), "none"},
  };
  for (const auto& c : cases) {
    // Takes over the raw pointer from the table, so each identifier is freed at the end of its
    // round.
    std::unique_ptr<ZemDcXmlId> id(c.id);
    EXPECT_EQ(nodeText(Probe::findFirst(first, *id)), c.found)
        << id->getName().getName().toString();
  }
  // A text node is simply no match for an element identifier, not an error.
  EXPECT_FALSE(Probe::matchElement(first, *std::unique_ptr<ZemDcXmlId>(elemId("a"))));
}

TEST(ZemDcXmlElemBase, NamespacesMatchByUriAndLocalPart) {
  ZemDcRef<ZemDcXmlDocStandalone> doc =
      parseDoc("<r xmlns:p='urn:u' xmlns:q='urn:v'><q:a>1</q:a><p:a>2</p:a></r>");
  const XERCES_CPP_NAMESPACE::DOMNode* first = doc->getRoot()->getElement()->getFirstChild();
  // The prefix z occurs nowhere in the document. The search passes q:a, whose local part fits but
  // whose URI is urn:v, and finds p:a through urn:u.
  ZemDcXmlId id(ZemDcXmlId::ID_ELEM, ZemDcXmlName(VobUniString("z"), VobUniString("a"),
                                                  ZemDcUri(VobUniString("urn:u"))));
  EXPECT_EQ(nodeText(Probe::findFirst(first, id)), "2");
}

TEST(ZemDcXmlElemBase, AttributePrefixTakenByAnotherUriGetsANumberedOne) {
  ZemDcRef<ZemDcXmlDocStandalone> doc =
      parseDoc("<r><a xmlns:p='urn:other' xmlns:zem1='urn:x'/></r>");
  ZemDcXmlElem* a = elemAt(doc, "r.a");
  ZemDcRef<Probe> field = probe(doc->getRoot(), elemId("a"));
  // The rounds share one element and run in order. In the second, p is bound to urn:other and zem1
  // to urn:x, so the numbering moves on to zem2.
  const struct {
    const char* prefix;
    const char* uri;
    const char* written;
  } cases[] = {
      {"p", "urn:other", "p:k"},  // declared for this URI: kept
      {"p", "urn:p", "zem2:k"},   // p and zem1 are taken
      {"n", "urn:n", "n:k"},      // free: declared
  };
  for (const auto& c : cases) {
    XERCES_CPP_NAMESPACE::DOMElement* element = a->getElement();
    ZemDcXmlName name(VobUniString(c.prefix), VobUniString("k"), ZemDcUri(VobUniString(c.uri)));
    VobRc rc;
    field->addAttr(rc, element, name, 1, VobUniString("v"));
    EXPECT_EQ(rc.getRc(), 0) << c.uri;
    // Looks up by URI and local part, so the attribute is found whatever prefix it got; the prefix
    // is checked separately below.
    const auto* attr = element->getAttributeNodeNS(VobUniString(c.uri).c_str(), u"k");
    ASSERT_TRUE(attr) << c.uri;
    EXPECT_EQ(VobUniString(attr->getName()).toString(), c.written);
    // Removes only the attribute. The namespace declaration made for it stays, which is why
    // xmlns:zem2 and xmlns:n show in the final text.
    element->removeAttributeNode(const_cast<XERCES_CPP_NAMESPACE::DOMAttr*>(attr));
  }
  EXPECT_EQ(written(*a),
            "<a xmlns:n=\"urn:n\" xmlns:p=\"urn:other\" xmlns:zem1=\"urn:x\" "
            "xmlns:zem2=\"urn:p\"/>");
}

TEST(ZemDcXmlElemBase, UnboundAttributePrefixAddsNothing) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r><a/></r>");
  ZemDcXmlElem* a = elemAt(doc, "r.a");
  ZemDcRef<Probe> field = probe(doc->getRoot(), elemId("a"));
  // The name has a prefix, but u is not declared anywhere in the document, so there is no URI to
  // bind it to.
  ZemDcXmlName name(VobUniString("u:k"), true);
  VobRc rc;
  field->addAttr(rc, a->getElement(), name, 1, VobUniString("v"));
  EXPECT_EQ(rc.getRc(), 20205);
  EXPECT_STREQ(rc.getMsg(), "Cannot resolve namespace prefix for attribute u:k.");
  EXPECT_EQ(written(*a), "<a/>");
}

// A filter value is path text: one that XML cannot hold makes no element,
// so the document still writes as text that reads back.
TEST(ZemDcXmlElemBase, FilterValueThatXmlCannotHoldMakesNoElement) {
  // The first row shows that a valid path creates both c, with its filter attribute, and x. The
  // others put a control character in the filter of a middle step and of the last step.
  const struct {
    const char* path;
    int rc;
    const char* written;
  } cases[] = {
      {"r.c[@k=v].x", 0, "<r><c k=\"v\"><x>1</x></c></r>"},
      {"r.c[@k=a\x02].x", 20202, "<r/>"},
      {"r.c[@k=\x01]", 20202, "<r/>"},
  };
  for (uint32_t options : {0u, ZemDcXmlDoc::NAMESPACES_DISABLED}) {
    for (const auto& c : cases) {
      ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r/>", options);
      // The field exists before its element does; a bad filter value is only reported when a value
      // is set.
      ZemDcRef<ZemDcField> field = fieldAt(doc, c.path);
      ASSERT_TRUE(field) << c.path;
      VobRc rc;
      field->set(rc, str("1"), 0);
      EXPECT_EQ(rc.getRc(), c.rc) << c.path;
      if (c.rc != 0) {
        EXPECT_NE(std::string(rc.getMsg()).find("text contains not-allowed characters"),
                  std::string::npos)
            << rc.getMsg();
      }
      EXPECT_EQ(written(*doc), c.written) << c.path << " options " << options;
    }
  }
}

// Element names from path text that no DOM element can carry: setting the
// field is an error instead of a DOM exception or a declaration that no
// parser reads back, and the document stays as it was.
TEST(ZemDcXmlElemBase, NamesTheDomCannotCarryMakeNoElement) {
  // Each row fails for its own reason: an empty local part, two reserved namespaces, and a control
  // character in the URI. Positions count from zero, so the character after "urn:" is at 4.
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"r.'uri(urn:a):'", "Invalid XML Name: "},
      {"r.'uri(http://www.w3.org/2000/xmlns/):a'",
       "Namespace 'http://www.w3.org/2000/xmlns/' is reserved for prefix 'xmlns'."},
      {"r.'uri(http://www.w3.org/XML/1998/namespace):a'",
       "Namespace 'http://www.w3.org/XML/1998/namespace' is reserved for prefix 'xml'."},
      {"r.'uri(urn:\x1d):a'", "Invalid namespace URI: Invalid character 0x1D at pos 4."},
  };
  for (const auto& c : cases) {
    ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r/>");
    ZemDcRef<ZemDcField> field = fieldAt(doc, c.path);
    ASSERT_TRUE(field) << c.path;
    VobRc rc;
    field->set(rc, str("1"), 0);
    EXPECT_EQ(rc.getRc(), 20303) << c.path;
    // Finding the text at position 0 makes this a prefix comparison; whatever detail follows it in
    // the message is not checked.
    EXPECT_EQ(std::string(rc.getMsg() ? rc.getMsg() : "").rfind(c.message, 0), 0u)
        << c.path << ": " << (rc.getMsg() ? rc.getMsg() : "");
    EXPECT_EQ(written(*doc), "<r/>") << c.path;
  }
}

TEST(ZemDcXmlElemBase, TextRemovesNilOnlyInXmlSchemaDocuments) {
  ZemDcRef<SchemaDoc> doc = schemaDoc(
      "<t:r xmlns:t='urn:t' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
      "xsi:nil='true'/>");
  ZemDcXmlElem* r = doc->getRoot();
  ASSERT_TRUE(r->isNil());
  VobRc rc;
  // The schema makes the difference here: in a document without one, the same call leaves the nil
  // mark in place.
  r->setFieldText(rc, VobUniString("v"));
  EXPECT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_FALSE(r->isNil());
}

TEST(ZemDcXmlField, The33rdFieldEvictsTheOldestAndAHeldOneSurvives) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r/>");
  // Puts the field on the list explicitly and returns a reference. When the caller drops that
  // reference, the list alone keeps the field.
  auto pi = [&](int n) {
    zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(
        ZemDcXmlId::ID_PI, ZemDcXmlName(VobUniString(("t" + std::to_string(n)).c_str()), false)));
    VobRc rc;
    ZemDcRef<ZemDcField> field = doc->getXmlField(rc, id, 0);
    static_cast<ZemDcXmlField*>(field->cast(ZEMDC_XMLFIELD))->addToLru();
    return field;
  };
  ZemDcRef<ZemDcField> held = pi(0);
  // Together with t0 this fills the list with 32 fields, t0 being the oldest, so t32 is the one
  // that pushes it out.
  for (int n = 1; n < 32; ++n) pi(n);  // kept by the list only
  ZemDcRef<ZemDcField> last = pi(32);  // evicts the held one
  VobRc rc;
  // Only the reference in held keeps t0 alive now, and it must still reach its document. The other
  // fields were never set, so they write nothing.
  held->set(rc, str("still here"), 0);
  EXPECT_EQ(rc.getRc(), 0);
  EXPECT_EQ(written(*doc), "<?t0 still here?><r/>");
  held = ZemDcRef<ZemDcField>();  // freed now: it is out of the list
  // The 31 in the list go with the document.
}

}  // namespace
