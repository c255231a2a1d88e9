// The child lookup of an element and its list of child identifiers, with
// and without a schema.
#include <gtest/gtest.h>

#include "child_fields/children_info.h"
#include "child_fields/tests/child_test_support.h"
#include "fields/tests/schema_doc_base.h"
#include "vobdom/dom_helpers.h"
#include "zemdata/xml_elem_array.h"
#include "zemdata/xml_elem_scalar.h"
#include "zemdom/xml_parser.h"
#include "zemutil/return_codes.h"

using namespace child_test;

namespace {

// Each declaration serves a case: "item" is the only repeating child, "note" is optional and
// single, "ver" has a default but is left out of the documents, and "u" is a union for the member
// lookup.
constexpr const char* kOrderXsd = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>
  <xs:element name='order'><xs:complexType>
    <xs:sequence>
      <xs:element name='id' type='xs:string'/>
      <xs:element name='item' type='xs:string' minOccurs='0' maxOccurs='unbounded'/>
      <xs:element name='note' type='xs:string' minOccurs='0'/>
    </xs:sequence>
    <xs:attribute name='kind' type='xs:string'/>
    <xs:attribute name='ver' type='xs:string' default='1'/>
  </xs:complexType></xs:element>
  <xs:element name='choice'><xs:complexType><xs:sequence>
    <xs:element name='u'>
      <xs:simpleType><xs:union memberTypes='xs:int xs:string'/></xs:simpleType>
    </xs:element>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>)";

// The base constructor needs an error code before any member of SchemaDoc exists, so one static
// object serves them all. No test reads it.
VobRc& scratch() {
  static VobRc rc;
  return rc;
}

// A parsed document whose root element field has the schema's declaration
// of the document element's name.
class SchemaDoc : public SchemaDocBase {
 public:
  SchemaDoc(const std::string& xml, uint32_t options)
      : SchemaDocBase(scratch(), VobFastHeapRef(), xml.data(), static_cast<uint32_t>(xml.size()),
                      nullptr, options, nullptr) {
    auto* schema = new GrammarSchema(GrammarSchema::Kind::Xsd, kOrderXsd);
    schema->adoptGlobals();
    // Runs once the document is parsed, because the document element's name, "order" or "choice",
    // selects the global declaration.
    adoptSchema(schema, getDocument()->getDocumentElement()->getTagName());
  }
  // As a definition-driven document does when it takes a new DOM.
  void replaceDom(const std::string& xml) {
    setDoc(zemParseDocImpl(xml.data(), static_cast<uint32_t>(xml.size()), 0, nullptr, nullptr,
                           nullptr, nullptr, nullptr));
  }
};

// Names are matched without namespaces unless a test passes other options, as the union test does
// with 0.
ZemDcRef<SchemaDoc> schemaDoc(const std::string& xml, uint32_t options = NO_NAMESPACES) {
  return ZemDcRef<SchemaDoc>(new SchemaDoc(xml, options));
}

// The default index of -1 means the step carries no subscript.
zemauto_ptr<ZemDcXmlId> childId(ZemDcXmlId::Type type, const char* name, int32_t index = -1) {
  return zemauto_ptr<ZemDcXmlId>(
      new ZemDcXmlId(type, ZemDcXmlName(VobUniString(name), false), index));
}

// The identifier lives in a local pointer, so one that the lookup does not take is freed on
// return. Tests that check who keeps it call getXmlField directly.
ZemDcRef<ZemDcField> child(VobRc& rc, ZemDcXmlElem& parent, ZemDcXmlId::Type type, const char* name,
                           uint32_t options, int32_t index = -1) {
  zemauto_ptr<ZemDcXmlId> id = childId(type, name, index);
  return parent.getXmlField(rc, id, options);
}

}  // namespace

TEST(ChildLookup, TheSameChildGivesTheSameObject) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p k='1'><x/></p>");
  // Both handles live until the comparison ends, so equal addresses prove one cached object and
  // not reused memory.
  EXPECT_EQ(at(*doc, "p.x").get(), at(*doc, "p.x").get());
  EXPECT_EQ(at(*doc, "p.@k").get(), at(*doc, "p.@k").get());
  ZemDcRef<SchemaDoc> order = schemaDoc("<order><id/></order>");
  // The document has no "item" element; the declaration alone is enough for the field to exist and
  // be cached.
  EXPECT_EQ(at(*order, "order.item").get(), at(*order, "order.item").get());
  // The class follows from the declared cardinality: maxOccurs "unbounded" gives the array, and
  // the default of one gives the scalar.
  EXPECT_EQ(at(*order, "order.item")->getClassId(), ZEMDC_XMLELEMARRAYCHILD);
  EXPECT_EQ(at(*order, "order.id")->getClassId(), ZEMDC_XMLELEMSCALAR);
}

// The schema does not know "extra" or "ghost". The first is accepted because an element of that
// name is present; the second has neither a declaration nor an element.
TEST(ChildLookup, AnUndeclaredChildIsFoundOnlyWhileTheDocumentHoldsIt) {
  ZemDcRef<SchemaDoc> doc = schemaDoc("<order><id/><extra>e</extra></order>");
  ZemDcRef<ZemDcXmlElem> order = at<ZemDcXmlElem>(*doc, "order");
  VobRc found;
  EXPECT_TRUE(child(found, *order, ZemDcXmlId::ID_ELEM, "extra", 0)) << found.getMsg();
  VobRc missing;
  EXPECT_TRUE(refused(child(missing, *order, ZemDcXmlId::ID_ELEM, "ghost", 0), missing,
                      ZEMRC_UNKNOWN_FIELD, "Unknown field 'ghost'."));
  // The identifier stays with the caller when nothing is cached.
  zemauto_ptr<ZemDcXmlId> id = childId(ZemDcXmlId::ID_ELEM, "ghost");
  VobRc again;
  order->getXmlField(again, id, 0);
  EXPECT_TRUE(id.get());
}

TEST(ChildLookup, IndexesOnChildrenThatAreNoArrays) {
  ZemDcRef<SchemaDoc> doc = schemaDoc("<order kind='k'><id>1</id><note>n</note></order>");
  ZemDcRef<ZemDcXmlElem> order = at<ZemDcXmlElem>(*doc, "order");
  VobRc attr;
  // The subscript is refused although the attribute exists, since an attribute cannot repeat.
  EXPECT_TRUE(refused(child(attr, *order, ZemDcXmlId::ID_ATTR, "kind", 0, 2), attr, ZEMRC_NOT_ARRAY,
                      "The subcript operator cannot be used for not array."));
  VobRc zero;
  // Index 0 gets no special treatment by default, even though it could only mean the single
  // element.
  EXPECT_FALSE(child(zero, *order, ZemDcXmlId::ID_ELEM, "note", 0, 0));
  EXPECT_STREQ(zero.getMsg(), "The subcript operator cannot be used for not array.");
  VobRc scalarZero;
  ZemDcRef<ZemDcField> note =
      child(scalarZero, *order, ZemDcXmlId::ID_ELEM, "note", ZemDcOptions::ZERO_IS_SCALAR, 0);
  // With the option, index 0 leads to the very object that the plain path gives, not to a second
  // field for the same element.
  EXPECT_EQ(note.get(), at(*doc, "order.note").get()) << scalarZero.getMsg();
}

TEST(ChildLookup, TheRepeatingViewOfASingleDeclaration) {
  ZemDcRef<SchemaDoc> doc = schemaDoc("<order><id>1</id><note>n</note></order>");
  ZemDcRef<ZemDcXmlElem> order = at<ZemDcXmlElem>(*doc, "order");
  VobRc rc;
  // "note" may occur once at most, so the schema rules out a repeating view of it.
  EXPECT_TRUE(refused(child(rc, *order, ZemDcXmlId::ID_ELEM, "note", ZemDcOptions::REPEATING_VIEW),
                      rc, ZEMRC_NOT_ARRAY, "Field is not array."));
  // The single view stays made.
  VobRc single;
  // The refused request before must not have spoiled the ordinary view of the same name.
  EXPECT_EQ(
      child(single, *order, ZemDcXmlId::ID_ELEM, "note", ZemDcOptions::SINGLE_VIEW)->getClassId(),
      ZEMDC_XMLELEMSCALAR);
  VobRc attr;
  EXPECT_FALSE(child(attr, *order, ZemDcXmlId::ID_ATTR, "kind", ZemDcOptions::REPEATING_VIEW));
  // The wording for attributes differs from the one for elements above, and both are compared
  // exactly.
  EXPECT_STREQ(attr.getMsg(), "Field is not an array.");
  VobRc items;
  // One option, two outcomes: the repeating "item" still gives its array, while "id" below gives a
  // single field.
  EXPECT_EQ(child(items, *order, ZemDcXmlId::ID_ELEM, "item", ZemDcOptions::SINGLE_UNLESS_REPEATING)
                ->getClassId(),
            ZEMDC_XMLELEMARRAYCHILD);
  VobRc id;
  EXPECT_EQ(child(id, *order, ZemDcXmlId::ID_ELEM, "id", ZemDcOptions::SINGLE_UNLESS_REPEATING)
                ->getClassId(),
            ZEMDC_XMLELEMSCALAR);
}

TEST(ChildLookup, AUnionElementAnswersWithItsMembers) {
  // Options of 0 keep namespaces on, which the prefixed member names in the paths below depend on.
  ZemDcRef<SchemaDoc> doc = schemaDoc("<choice><u>42</u></choice>", 0);
  // Members are named by their types, in the XML Schema namespace.
  at<ZemDcXmlElem>(*doc, "choice")
      ->declareNs(VobUniString("xs"), VobUniString("http://www.w3.org/2001/XMLSchema"));
  // The text 42 is a valid xs:int, so that member has a value.
  ZemDcRef<ZemDcField> member = at(*doc, "choice.u.xs:int");
  ASSERT_TRUE(member);
  EXPECT_TRUE(member->hasActualValue());
  VobRc rc;
  // xs:date is not among the union's member types, so it is an unknown field even though the
  // prefix resolves.
  EXPECT_TRUE(refused(lookup(rc, *doc, "choice.u.xs:date"), rc, ZEMRC_UNKNOWN_FIELD));
}

TEST(ChildLookup, TemporalChildrenWhileNothingIsCached) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p/>");
  ZemDcRef<ZemDcXmlElem> p = at<ZemDcXmlElem>(*doc, "p");
  // A declaration that accepts any element, at most once, lets the lookups below run without a
  // schema.
  ZemSchDeclUse use(ZemSchElementDecl::getAnyElement(), ZemUtRange(0, 1), false);
  auto temporal = [&](const char* name) {
    VobRc rc;
    zemauto_ptr<ZemDcXmlId> id = childId(ZemDcXmlId::ID_ELEM, name);
    return p->getXmlField(rc, id, &use, ZemDcOptions::TEMPORAL_CHILD | ZemDcOptions::CREATE_ONLY);
  };
  ZemDcRef<ZemDcField> first = temporal("a");
  auto* made = static_cast<ZemDcXmlElemBase*>(first->cast(ZEMDC_XMLELEMBASE));
  EXPECT_TRUE(made->isTemporal());
  EXPECT_EQ(made->getElemOpt() & ZemDcXmlElemBase::ELEM_CREATE_ONLY,
            ZemDcXmlElemBase::ELEM_CREATE_ONLY);
  // The first field is still held here, so a different address shows that a second object was made
  // and nothing was cached.
  EXPECT_NE(temporal("a").get(), first.get());
  VobRc rc;
  // The identifier is kept outside the lambda so that the test can see afterwards whether the
  // lookup took it.
  zemauto_ptr<ZemDcXmlId> attrId = childId(ZemDcXmlId::ID_ATTR, "k");
  ZemDcRef<ZemDcField> attr =
      p->getXmlField(rc, attrId, ZemSchDeclUse::getAnyDecl(VobSchDecl::ATTRIBUTE_DECL),
                     ZemDcOptions::TEMPORAL_CHILD);
  ASSERT_TRUE(attr) << rc.getMsg();
  EXPECT_EQ(attr->getClassId(), ZEMDC_XMLATTR);
  EXPECT_TRUE(static_cast<ZemDcXmlField*>(attr->cast(ZEMDC_XMLFIELD))->isTemporal());
  EXPECT_FALSE(attrId.get());  // the temporal field took it over
  // Once a child is cached the option gives cached children.
  at(*doc, "p.b");
  // Looking up "b" put a child in the cache, so the same request as before now gives a field that
  // is not temporal.
  ZemDcRef<ZemDcField> cached = temporal("a");
  EXPECT_FALSE(static_cast<ZemDcXmlField*>(cached->cast(ZEMDC_XMLFIELD))->isTemporal());
}

// Without a schema a lookup normally accepts a name that is not there yet. This option limits the
// attempt to children present in the document and refuses others with a code but no message.
TEST(ChildLookup, WithoutSchemaTheFirstAttemptGivesOnlyExistingChildren) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p><x/></p>");
  ZemDcRef<ZemDcXmlElem> p = at<ZemDcXmlElem>(*doc, "p");
  VobRc rc;
  EXPECT_TRUE(
      refused(child(rc, *p, ZemDcXmlId::ID_ELEM, "y", ZemDcOptions::EXISTING_CHILDREN_FIRST), rc,
              ZEMRC_UNKNOWN_FIELD, ""));
  VobRc existing;
  EXPECT_TRUE(child(existing, *p, ZemDcXmlId::ID_ELEM, "x", ZemDcOptions::EXISTING_CHILDREN_FIRST));
}

TEST(ChildLookup, IndexesOutsideTheirRangeAreRefused) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p><a/></p>");
  VobRc parsed;
  // 2147483648 is one more than the largest int32_t, so the path parser stops. Counting from 0 in
  // "p.a[2147483648]", position 4 is the first digit.
  EXPECT_TRUE(refused(lookup(parsed, *doc, "p.a[2147483648]"), parsed, ZEMRC_INVALID_FIELD_NAME,
                      "Index is not a valid number. Pos: 4. Path: p.a[2147483648] ."));
  VobRc negative;
  zemauto_ptr<ZemDcXmlId> id = childId(ZemDcXmlId::ID_ELEM, "a");
  // Set on the identifier itself, past the path parser, so the lookup has to do the refusing.
  // Unlike -1, a value of -5 does not mean a missing index.
  id->setIndex(-5);
  EXPECT_FALSE(at<ZemDcXmlElem>(*doc, "p")->getXmlField(negative, id, 0));
  EXPECT_EQ(negative.getRc(), static_cast<int32_t>(ZEMRC_INVALID_INDEX));
  EXPECT_STREQ(negative.getMsg(), "Invalid array index: -5.");
}

// A document has one root element, so index 1 is refused, while index 0 passes once it may stand
// for the single element.
TEST(ChildLookup, TheRootWithAnIndex) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r/>");
  VobRc rc;
  EXPECT_TRUE(refused(lookup(rc, *doc, "r[1]"), rc, ZEMRC_NOT_ARRAY));
  VobRc zero;
  EXPECT_TRUE(lookup(zero, *doc, "r[0]", ZemDcOptions::ZERO_IS_SCALAR)) << zero.getMsg();
}

TEST(ChildIdList, WithoutSchemaAttributesThenElementNamesOnce) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p a='1' b='2'><x/><y/><x/>t<?pi d?></p>");
  ZemDcRef<ZemDcXmlElem> p = at<ZemDcXmlElem>(*doc, "p");
  // Two attributes and the names x and y make four. The second x adds nothing, and neither the
  // text nor the instruction is listed.
  EXPECT_EQ(p->getNumOfFields(0), 4u);
  EXPECT_EQ(childNames(*p, 0), "@a,@b,x,y");
}

TEST(ChildIdList, DeclaredChildrenOnRequest) {
  ZemDcRef<SchemaDoc> doc = schemaDoc("<order kind='k'><id/><extra/></order>");
  ZemDcRef<ZemDcXmlElem> order = at<ZemDcXmlElem>(*doc, "order");
  // By default only what the document holds is listed, so "ver" is missing despite its default
  // value.
  EXPECT_EQ(childNames(*order, 0), "@kind,id,extra");
  const uint32_t declared = ZemDcOptions::LIST_DECLARED_FIELDS;
  // The declared children come in schema order, whether present or not, and the undeclared "extra"
  // follows at the end. That makes six, against three without the option.
  EXPECT_EQ(childNames(*order, declared), "@kind,@ver,id,item,note,extra");
  EXPECT_EQ(order->getNumOfFields(declared), 6u);
  EXPECT_EQ(order->getNumOfFields(0), 3u);
}

TEST(ChildIdList, AnIndexAtTheCountIsInvalid) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p><x/><y/></p>");
  ZemDcRef<ZemDcXmlElem> p = at<ZemDcXmlElem>(*doc, "p");
  VobRc rc;
  // With two children the valid indexes are 0 and 1, so the count itself is the first one refused.
  EXPECT_FALSE(p->getFieldAt(rc, 2, 0));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_INDEX));
  EXPECT_STREQ(rc.getMsg(), "Invalid subfield index: 2.");
  VobNullRc codeOnly;
  EXPECT_FALSE(p->getFieldAt(codeOnly, 2, 0));
  // A VobNullRc still carries the code but no text, so callers that pass one can test only the
  // code.
  EXPECT_EQ(codeOnly.getRc(), static_cast<int32_t>(ZEMRC_INVALID_INDEX));
  EXPECT_STREQ(codeOnly.getMsg(), "");
}

TEST(ChildIdList, RebuiltAfterTheElementChanges) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p><x/></p>");
  ZemDcRef<ZemDcXmlElem> p = at<ZemDcXmlElem>(*doc, "p");
  ZemDcRef<ZemDcField> x = at(*doc, "p.x");
  EXPECT_EQ(p->getNumOfFields(0), 1u);
  // Changes the DOM directly, without the field knowing, so the list built by the count above
  // stays in use.
  zemAddElem(p->getElement(), u"z");
  EXPECT_EQ(p->getNumOfFields(0), 1u);  // not stale yet
  VobRc rc;
  // A change made through the field drops the old list, and the next request sees both elements.
  p->setFieldText(rc, VobUniString("t"));
  EXPECT_EQ(childNames(*p, 0), "x,z");
  // Only the list is rebuilt; the child field obtained earlier is still the cached one.
  EXPECT_EQ(at(*doc, "p.x").get(), x.get());
}

TEST(ChildIdList, WildcardPathsVisitTheChildren) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p><x><y>5</y></x><w/></p>");
  // The wildcard has to try each child: "w" has no "y", so the match comes from "x".
  ZemDcRef<ZemDcXmlElem> y = at<ZemDcXmlElem>(*doc, "p.*.y");
  ASSERT_TRUE(y);
  EXPECT_EQ(ZemDcXmlElemBase::getText(y->getElement()).toString(), "5");
}

TEST(ChildLookup, WithNamespacesNamesAreFoundByUriAndLocalPart) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p xmlns:m='urn:n'><m:a>1</m:a><a>2</a></p>", 0);
  // Path prefixes are the caller's declarations, not the document's.
  at<ZemDcXmlElem>(*doc, "p")->declareNs(VobUniString("n"), VobUniString("urn:n"));
  // The caller's prefix "n" and the document's "m" stand for the same URI, so the path finds the
  // m:a element.
  ZemDcRef<ZemDcXmlElem> qualified = at<ZemDcXmlElem>(*doc, "p.n:a");
  ASSERT_TRUE(qualified);
  EXPECT_EQ(ZemDcXmlElemBase::getText(qualified->getElement()).toString(), "1");
  // An unprefixed step means no namespace, so m:a is passed over although it comes first and has
  // the same local part.
  ZemDcRef<ZemDcXmlElem> plain = at<ZemDcXmlElem>(*doc, "p.a");
  ASSERT_TRUE(plain);
  EXPECT_EQ(ZemDcXmlElemBase::getText(plain->getElement()).toString(), "2");
  VobRc rc;
  // The document is not asked about an undeclared prefix; the path is refused while it is being
  // read.
  EXPECT_TRUE(refused(lookup(rc, *doc, "p.q:a"), rc, ZEMRC_INVALID_FIELD_NAME,
                      "Unknown prefix 'q'. Path: p.q:a ."));
}

// Marking or freeing the fields with one nested call per level would use up the stack at 100000
// levels. The test passes by getting through both.
TEST(ChildLookup, AVeryDeepChainOfChildFieldsGoesWithoutDeepRecursion) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p/>");
  ZemDcRef<ZemDcXmlElem> last = at<ZemDcXmlElem>(*doc, "p");
  ZemDcRef<ZemDcXmlElem> top = last;
  for (int i = 0; i < 100000; ++i) {
    VobRc rc;
    zemauto_ptr<ZemDcXmlId> id = childId(ZemDcXmlId::ID_ELEM, "a");
    ZemDcRef<ZemDcField> next = last->getXmlField(rc, id, 0);
    ASSERT_TRUE(next) << i << ": " << rc.getMsg();
    // The handle moves on to the new child, so the levels in between are held only by the fields
    // above them.
    last = ZemDcRef<ZemDcXmlElem>(static_cast<ZemDcXmlElem*>(next->cast(ZEMDC_XMLELEM)));
    last->getElement();  // clean, so that a dirty mark walks down to it
  }
  // The mark starts at the top and must reach the lowest field, which the next check reads.
  top->setDirty();
  EXPECT_TRUE(last->isDirty());
  // All three handles are dropped, the document's last, so the whole chain is torn down within
  // this test.
  last = ZemDcRef<ZemDcXmlElem>();
  top = ZemDcRef<ZemDcXmlElem>();
  doc = ZemDcRef<ZemDcXmlDocStandalone>();
}

TEST(ElemArrayRoot, ElementsOfAReplacedDomAreNotReachedAgain) {
  ZemDcRef<SchemaDoc> doc = schemaDoc("<order><id/></order>");
  ZemDcRef<ZemDcXmlElemArray> roots(
      new ZemDcXmlElemArrayRoot(new ZemDcXmlId(doc->getRoot()->getId()), doc.get()));
  // Growing from 0 asks createElement for index 1, which raises the count to 2.
  roots->setLen(2);
  ASSERT_EQ(roots->findElement(1)->getOwnerDocument(), doc->getDocument());
  doc->replaceDom("<order><id>2</id></order>");
  // The array notices that the document's DOM is no longer the one it remembers, clears its slots
  // and makes a new element. The count stays 2, so index 1 is still in range.
  xercesc::DOMElement* again = roots->findElement(1);
  ASSERT_TRUE(again);
  // An element left over from the first DOM would name the old owner here, or be gone altogether.
  EXPECT_EQ(again->getOwnerDocument(), doc->getDocument());
}
