/*
 * Runs assignments between XML elements, attributes and whole documents and checks which
 * assignment is chosen, what it leaves in the target, and how it refuses. The usual path is to
 * parse a target and a source, with or without the test schema, address a field in each by path,
 * assign, and compare the target's complete text together with the return code and message.
 * Documents are parsed afresh for each table row, because an assignment changes its target. Texts
 * are compared literally, so attribute order, quoting and the place of a namespace declaration all
 * count. The last tests cover scope guards that change an element or a document and undo it when
 * they end.
 */
#include <gtest/gtest.h>

#include "assignments/general_assignments.h"
#include "assignments/tests/schema_doc.h"
#include "fields/tests/dom_text.h"
#include "zemdata/xml_assignment.h"
#include "zemdata/xml_elem_cleaner.h"
#include "zemutil/return_codes.h"

namespace {

// Parse options. Without namespace handling an undeclared prefix as in p:a is accepted and xmlns:q
// is an ordinary attribute; with it, declarations are kept apart from attributes and placed where
// the copy needs them. schemaDoc defaults to the first mode.
constexpr uint32_t kNoNamespaces = 0x200;
constexpr uint32_t kNamespaces = 0;

// An empty path stands for the document itself, which is how the document tests name a whole
// document as target or source.
ZemDcObjectRef at(const ZemDcRef<ZemDcXmlDocStandalone>& doc, const char* path) {
  return *path ? ZemDcObjectRef(fieldAt(doc, path)) : ZemDcObjectRef(doc);
}

// The chosen assignment of two fields.
ZemRef<ZemDcAssignment> chosen(const ZemDcObjectRef& target, const ZemDcObjectRef& source) {
  VobRc rc;
  ZemRef<ZemDcAssignment> assignment = ZemDcAssignment::create(rc, target, source, 0);
  // A failed expectation does not end the test, so the caller still gets whatever create returned.
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  return assignment;
}

// What an assignment left behind. The target text is recorded for failures as well, so that a test
// of a refusal can check how far the copy had got.
struct Outcome {
  std::string target;
  int32_t code;
  std::string message;
};

// Assigns with a fresh return code, so an error from an earlier call cannot show up in this
// outcome.
Outcome assign(const ZemDcRef<ZemDcXmlDocStandalone>& target, const char* targetPath,
               const ZemDcRef<ZemDcXmlDocStandalone>& source, const char* sourcePath) {
  VobRc rc;
  ZemDcAssignment::createAndAssign(rc, at(target, targetPath), at(source, sourcePath), 0);
  // The text is taken after the assignment has run. A null message becomes an empty string, since
  // std::string must not be built from a null pointer.
  return {domText(*target), rc.getRc(), rc.getMsg() ? rc.getMsg() : ""};
}

// The assignment succeeds and leaves the target document as expected.
::testing::AssertionResult copied(const ZemDcRef<ZemDcXmlDocStandalone>& target,
                                  const char* targetPath,
                                  const ZemDcRef<ZemDcXmlDocStandalone>& source,
                                  const char* sourcePath, const std::string& expected) {
  const Outcome out = assign(target, targetPath, source, sourcePath);
  // The code is checked first, so that a refused assignment is reported with its message and not
  // as a mere difference in text.
  if (out.code != 0)
    return ::testing::AssertionFailure() << "code " << out.code << ": " << out.message;
  if (out.target != expected)
    return ::testing::AssertionFailure() << "target " << out.target << "\nexpected " << expected;
  return ::testing::AssertionSuccess();
}

// ---- the chooser ----

TEST(ZemDcXmlAssignment, ChoicesForXmlDefinitions) {
  AssignSchema schema;
  ZemRef<ZemDcDefinition> root = schema.global(u"root");
  ZemRef<ZemDcDefinition> other = schema.global(u"other");
  ZemRef<ZemDcDefinition> attr = AssignSchema::child(root, "@a");
  ZemRef<ZemDcDefinition> doc = ZemDcDefinition::getXmlDocDef(false);
  ZemRef<ZemDcDefinition> any =
      ZemDcDefinition::get(*ZemSchElementDecl::getAnyElement(), false, false);
  ZemRef<ZemDcDefinition> text = ZemDcDefinition::get(ZEMDC_STRING);
  // The document assignments want a return code to report into; here only the identity of the
  // object they return matters.
  VobNullRc unused;
  struct Case {
    ZemRef<ZemDcDefinition> target, source;
    ZemRef<ZemDcAssignment> expected;
  };
  // Each row is target, source, expected. The same declaration on both sides gives the
  // same-declaration copy, while root against the variant of root requested with true goes through
  // the content. The wildcard is not symmetric: as target it takes other by the same-declaration
  // copy, as source it is copied into other by content.
  const Case cases[] = {
      {attr, root, ZemDcAssignment::getAnyAssignment()},
      {root, attr, ZemDcAssignment::getAnyAssignment()},
      {doc, root, ZemDcXmlToDocAssignment::get(unused, doc, root, 0)},
      {root, doc, ZemDcXmlFromDocAssignment::get(unused, root, doc, 0)},
      {root, text, ZemDcAssignment::getAnyAssignment()},
      {root, schema.global(u"root"), ZemDcXmlSameDeclAssignment::get()},
      {root, schema.global(u"root", true), ZemDcXmlFromXmlContentAssignment::get()},
      {root, other, ZemDcXmlFromXmlContentAssignment::get()},
      {any, other, ZemDcXmlSameDeclAssignment::get()},
      {other, any, ZemDcXmlFromXmlContentAssignment::get()},
  };
  for (const Case& c : cases) {
    VobRc rc;
    // Pointers are compared, which works because each kind of assignment is handed out as one
    // shared object.
    EXPECT_EQ(ZemDcXmlAssignment::get(rc, c.target, c.source, 0).get(), c.expected.get())
        << c.target->getDiagnosticName() << " from " << c.source->getDiagnosticName();
    EXPECT_TRUE(rc.isOk());
  }
}

// Refuses a repeating element and a single one in both directions. Both fields lie in one
// document, which must come through the two attempts unchanged.
TEST(ZemDcXmlAssignment, ArraysAndScalarsOfASchemaDoNotMix) {
  auto doc = schemaDoc("<root><name>n</name><item><v>1</v></item></root>");
  // Each field is paired with its name in the message. The first of a pair is the target, the
  // second the source.
  const std::pair<const char*, const char*> pairs[][2] = {
      {{"root.name", "XmlElement(String)"}, {"root.item", "XmlElement(repeating,element_only)"}},
      {{"root.item", "XmlElement(repeating,element_only)"}, {"root.name", "XmlElement(String)"}},
  };
  for (const auto& pair : pairs) {
    VobRc rc;
    ZemDcAssignment::createAndAssign(rc, fieldAt(doc, pair[0].first), fieldAt(doc, pair[1].first),
                                     0);
    EXPECT_EQ(rc.getRc(), 20202);
    // The message names the source before the target: with root.name as target it starts "Cannot
    // set XmlElement(repeating,element_only) to XmlElement(String)".
    EXPECT_EQ(std::string(rc.getMsg()), std::string("Cannot set ") + pair[1].second + " to " +
                                            pair[0].second +
                                            ". Assignment between array and scalar is not "
                                            "allowed.");
  }
  // Checked once after both rounds, so a trace left by either attempt would show here.
  EXPECT_EQ(domText(*doc), "<root><name>n</name><item><v>1</v></item></root>");
}

TEST(ZemDcXmlAssignment, SharedAssignmentsAndCopies) {
  ZemRef<ZemDcAssignment> first = ZemDcXmlSameDeclAssignment::get();
  EXPECT_EQ(first.get(), ZemDcXmlSameDeclAssignment::get().get());
  // Taken while first holds its reference; the reference made in the block below must be given
  // back when the block ends.
  const int32_t count = first->getRefCount();
  { ZemRef<ZemDcAssignment> more = ZemDcXmlSameDeclAssignment::get(); }
  EXPECT_EQ(first->getRefCount(), count);
  // The copy lives on the stack and starts with no references, however many the shared object has.
  // Copying the count along would claim holders that the copy does not have.
  ZemDcXmlSameDeclAssignment copy(*static_cast<ZemDcXmlSameDeclAssignment*>(first.get()));
  EXPECT_EQ(copy.getRefCount(), 0);
}

// A declaration is exactly xmlns, or xmlns: followed by at least one character. Case matters, and
// a longer name such as xmlnsa is an ordinary attribute.
TEST(ZemDcXmlToXmlAssignment, NamespaceDeclarationNames) {
  const std::pair<const char*, bool> names[] = {
      {"xmlns", true}, {"xmlns:a", true}, {"xmlns:", false}, {"XMLNS", false}, {"xmlnsa", false}};
  for (const auto& [name, declaration] : names)
    EXPECT_EQ(ZemDcXmlToXmlAssignment::isXmlNs(VobUniString(name)), declaration) << name;
  EXPECT_TRUE(ZemDcXmlToXmlAssignment::isDefaultXmlNs(VobUniString("xmlns")));
  EXPECT_FALSE(ZemDcXmlToXmlAssignment::isDefaultXmlNs(VobUniString("xmlns:a")));
  // A null prefix and an empty one both mean the default namespace, so neither leaves a trailing
  // colon.
  EXPECT_EQ(zemNsDeclAttrName(nullptr).toString(), "xmlns");
  EXPECT_EQ(zemNsDeclAttrName(u"").toString(), "xmlns");
  EXPECT_EQ(zemNsDeclAttrName(u"p").toString(), "xmlns:p");
}

// ---- same declaration ----

TEST(ZemDcXmlSameDeclAssignment, CopiesTheSubtree) {
  // Different namespace handling goes through the content, to the same end.
  const std::pair<uint32_t, uint32_t> modes[] = {
      {kNoNamespaces, kNoNamespaces}, {kNamespaces, kNamespaces}, {kNoNamespaces, kNamespaces}};
  // The expected text is the same in all three modes. Only the third has documents that differ in
  // namespace handling.
  for (const auto& [targetOptions, sourceOptions] : modes) {
    auto target = parseDoc("<s><a/></s>", targetOptions);
    auto source = parseDoc("<r><a x='1'>t<b>2</b><!--c--></a></r>", sourceOptions);
    // Children of standalone elements repeat or not as the document has
    // them: the unknown kinds assign as arrays, item by item.
    ZemRef<ZemDcAssignment> assignment = chosen(at(target, "s.a"), at(source, "r.a"));
    EXPECT_NE(dynamic_cast<ZemDcArrayElementwiseAssignment*>(assignment.get()), nullptr);
    EXPECT_TRUE(copied(target, "s.a", source, "r.a", "<s><a x=\"1\">t<b>2</b><!--c--></a></s>"));
  }
}

// Assigning from an element that does not exist succeeds and removes the target element
// altogether, its text included; the sibling z stays.
TEST(ZemDcXmlSameDeclAssignment, MissingSourceElementEmptiesTheTarget) {
  auto target = parseDoc("<s><a>old</a><z/></s>", kNoNamespaces);
  auto source = parseDoc("<r/>", kNoNamespaces);
  // The source has no a, so this refers to a field of r without an element behind it.
  ZemDcRef<ZemDcXmlElem> from(ZemDcObjectRef(fieldAt(source, "r.a")));
  VobRc rc;
  // The shared assignment is called directly, so the result does not depend on what the chooser
  // would pick.
  ZemDcXmlSameDeclAssignment::get()->assign(rc, at(target, "s.a"), from, 0);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(domText(*target), "<s><z/></s>");
}

struct NsCase {
  const char* target;
  const char* source;
  const char* expected;
};

// A missing declaration goes on the target's top element if the prefix is free there. If an
// ancestor binds the prefix to another URI, the declaration goes on the copied element instead, so
// that the ancestor's own binding keeps its meaning for the rest of the document.
TEST(ZemDcXmlSameDeclAssignment, DeclaresWhatTheCopyNeeds) {
  const NsCase cases[] = {
      // Declared only on the source's root: written once, on the target's top.
      {"<s><a/></s>", "<r xmlns:p='urn:p'><a><p:b/><p:c/></a></r>",
       "<s xmlns:p=\"urn:p\"><a><p:b/><p:c/></a></s>"},
      // Already in scope at the target with the same URI.
      {"<s xmlns:p='urn:p'><a/></s>", "<r xmlns:p='urn:p'><a><p:b/></a></r>",
       "<s xmlns:p=\"urn:p\"><a><p:b/></a></s>"},
      // The target's ancestors bind the prefix to another URI.
      {"<s xmlns:p='urn:other'><a/></s>", "<r xmlns:p='urn:p'><a><p:b/></a></r>",
       "<s xmlns:p=\"urn:other\"><a xmlns:p=\"urn:p\"><p:b/></a></s>"},
      // Declarations on the source element itself are not copied as attributes.
      {"<s><a/></s>", "<r><a xmlns:q='urn:q' q:k='1'><q:b/></a></r>",
       "<s xmlns:q=\"urn:q\"><a q:k=\"1\"><q:b/></a></s>"},
  };
  for (const NsCase& c : cases) {
    auto target = parseDoc(c.target, kNamespaces);
    auto source = parseDoc(c.source, kNamespaces);
    EXPECT_TRUE(copied(target, "s.a", source, "r.a", c.expected)) << c.source;
  }
}

// With namespace handling off, the declaration stays on the element it was written on and does not
// move up to s, as it does in the last row of the test before. The expected text has q:k ahead of
// xmlns:q although the source has them the other way round.
TEST(ZemDcXmlSameDeclAssignment, DeclarationsTravelAsAttributesWithoutNamespaces) {
  auto target = parseDoc("<s><a/></s>", kNoNamespaces);
  auto source = parseDoc("<r><a xmlns:q='urn:q' q:k='1'><q:b/></a></r>", kNoNamespaces);
  EXPECT_TRUE(
      copied(target, "s.a", source, "r.a", "<s><a q:k=\"1\" xmlns:q=\"urn:q\"><q:b/></a></s>"));
}

// The path picks the target by k=1. Taking over k='9' from the source would leave an element that
// the same path no longer finds, so k keeps its value while old goes, x arrives and the text is
// copied. The second a is not touched.
TEST(ZemDcXmlSameDeclAssignment, TheFilterAttributeStays) {
  auto target = parseDoc("<s><a k='1' old='o'/><a k='2'/></s>", kNoNamespaces);
  auto source = parseDoc("<r><a k='9' x='y'>t</a></r>", kNoNamespaces);
  EXPECT_TRUE(
      copied(target, "s.a[@k=1]", source, "r.a", "<s><a k=\"1\" x=\"y\">t</a><a k=\"2\"/></s>"));
}

TEST(ZemDcXmlSameDeclAssignment, DifferentNamespacesGoThroughTheContent) {
  auto target = parseDoc("<s><a/></s>", kNamespaces);
  auto source = parseDoc("<r xmlns:p='urn:a'><p:a x='1'>t<p:b/></p:a></r>", kNamespaces);
  VobRc rc;
  // The source element is addressed by its qualified name, prefix and URI included, since a in no
  // namespace would be a different element.
  zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(
      ZemDcXmlId::ID_ELEM,
      ZemDcXmlName(VobUniString("p"), VobUniString("a"), ZemDcUri(VobUniString("urn:a")))));
  ZemDcObjectRef from = source->getRoot()->getXmlField(rc, id, 0);
  // Stops the test here, because from is of no use if the lookup failed.
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ZemDcXmlSameDeclAssignment::get()->assign(rc, at(target, "s.a"), from, 0);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  // The target keeps its own name, a in no namespace. The declaration of p is still needed for the
  // child p:b and goes on the top element.
  EXPECT_EQ(domText(*target), "<s xmlns:p=\"urn:a\"><a x=\"1\">t<p:b/></a></s>");
}

// ---- content ----

TEST(ZemDcXmlFromXmlContentAssignment, ActionTableAndKinds) {
  using C = ZemDcXmlFromXmlContentAssignment;
  // The result is a set of bits that says what is to be copied for a pair of content kinds. It is
  // 0 for element-only with a simple type, and the first case of Refusals shows such a copy, text
  // into other, failing.
  EXPECT_EQ(C::getActions(C::TF_MIXED, C::TF_MIXED), 7u);
  EXPECT_EQ(C::getActions(C::TF_SIMPLE_TYPE, C::TF_SIMPLE_CONTENT), 8u);
  EXPECT_EQ(C::getActions(C::TF_ELEMENT_ONLY, C::TF_SIMPLE_TYPE), 0u);
  EXPECT_EQ(C::getActions(C::TF_EMPTY, C::TF_SIMPLE_CONTENT), 1u);
  const std::pair<const char*, C::TypeField> kinds[] = {{"<root/>", C::TF_ELEMENT_ONLY},
                                                        {"<text/>", C::TF_SIMPLE_TYPE},
                                                        {"<priced/>", C::TF_SIMPLE_CONTENT},
                                                        {"<empty/>", C::TF_EMPTY}};
  // The root element alone decides the kind here; the documents have no content at all, so the
  // kind comes from the declaration and not from what is present.
  for (const auto& [xml, kind] : kinds) {
    auto doc = schemaDoc(xml);
    EXPECT_EQ(C::getType(ZemDcRef<ZemDcXmlElem>(doc->getRoot())), kind) << xml;
  }
  auto note = schemaDoc("<root><note/></root>");
  EXPECT_EQ(C::getType(ZemDcRef<ZemDcXmlElem>(ZemDcObjectRef(fieldAt(note, "root.note")))),
            C::TF_MIXED);
  // Without a schema nothing limits the content, so the element counts as mixed. An empty
  // reference has no kind and throws.
  EXPECT_EQ(C::getType(ZemDcRef<ZemDcXmlElem>(parseDoc("<x/>")->getRoot())), C::TF_MIXED);
  EXPECT_ANY_THROW(C::getType(ZemDcRef<ZemDcXmlElem>()));
}

// The attribute b and the element numbers do not arrive in other, yet the assignment succeeds:
// pieces without a place in the target are passed over, not refused. The old a and name are
// replaced, and the repeated item elements keep their order.
TEST(ZemDcXmlFromXmlContentAssignment, CopiesPiecesTheTargetKnows) {
  auto target = schemaDoc("<other a='old'><name>old</name></other>");
  auto source = schemaDoc(
      "<root a='1' b='2'><name>n</name><item><v>1</v></item><item><v>2</v></item>"
      "<item><v>3</v></item><numbers>1 2</numbers></root>");
  EXPECT_EQ(chosen(target->getRoot(), source->getRoot()).get(),
            ZemDcXmlFromXmlContentAssignment::get().get());
  EXPECT_TRUE(copied(target, "other", source, "root",
                     "<other a=\"1\"><name>n</name><item><v>1</v></item><item><v>2</v></item>"
                     "<item><v>3</v></item></other>"));
}

TEST(ZemDcXmlFromXmlContentAssignment, MixedContentKeepsItsTextInOrder) {
  auto target = schemaDoc("<other><note>old</note></other>");
  // Text, elements, a CDATA section and a comment alternate, so pieces copied kind by kind would
  // come out in another order. The CDATA section must also remain one and not turn into plain
  // text.
  auto source = schemaDoc("<root><note>a<b>x</b>c<![CDATA[d]]><!--k--></note></root>");
  EXPECT_TRUE(copied(target, "other.note", source, "root.note",
                     "<other><note>a<b>x</b>c<![CDATA[d]]><!--k--></note></other>"));
}

// Just the value is carried over: the attribute cur stays behind, and 2.50 arrives as 2.5, so the
// number is written anew and not copied as text.
TEST(ZemDcXmlFromXmlContentAssignment, ValueOnlyLeavesTheTargetAsItIs) {
  auto target = schemaDoc("<text>x</text>");
  auto source = schemaDoc("<priced cur='EUR'>2.50</priced>");
  EXPECT_TRUE(copied(target, "text", source, "priced", "<text>2.5</text>"));
}

TEST(ZemDcXmlFromXmlContentAssignment, Refusals) {
  // The two root names serve as paths to the root elements. expectedTarget is what remains after
  // the refusal, which need not be the text parsed.
  struct Case {
    const char* targetRoot;
    const char* target;
    uint32_t targetOptions;
    const char* sourceRoot;
    const char* source;
    uint32_t sourceOptions;
    const char* expectedTarget;
    const char* message;
  };
  // A refusal does not bring the old target back. In the first row the attribute and the child of
  // other are already gone when the conversion is found impossible; in the last row the first name
  // has been copied before the second one fails.
  const Case cases[] = {
      {"other", "<other a='x'><name>old</name></other>", kNoNamespaces, "text",
       "<text>hello</text>", kNoNamespaces, "<other/>",
       "Cannot set XmlElement(String) to XmlElement(element_only). Conversion impossible."},
      {"other", "<other/>", kNamespaces, "root", "<root p:a='1'/>", kNoNamespaces, "<other/>",
       "Source XML element root must be parsed with namespace handling enabled."},
      {"other", "<other/>", kNamespaces, "root", "<root><p:name/></root>", kNoNamespaces,
       "<other/>", "Source XML element p:name must be parsed with namespace handling enabled."},
      {"other", "<other/>", kNoNamespaces, "root", "<root><name>a</name><name>b</name></root>",
       kNoNamespaces, "<other><name>a</name></other>",
       "Mismatch between definition and source XML document. Element name defined as scalar."},
  };
  for (const Case& c : cases) {
    auto target = schemaDoc(c.target, c.targetOptions);
    auto source = schemaDoc(c.source, c.sourceOptions);
    Outcome out = assign(target, c.targetRoot, source, c.sourceRoot);
    // All refusals share one code, so the message is what tells the rows apart.
    EXPECT_EQ(out.code, 20202) << c.source;
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(out.target, c.expectedTarget);
  }
}

TEST(ZemDcXmlFromXmlContentAssignment, NestedFailuresNameTheirFieldsRelatively) {
  // Documents of different namespace handling copy every level by content.
  auto target = schemaDoc("<other/>", kNoNamespaces);
  // The first item holds two v elements where the schema declares one, so the failure arises one
  // level below the elements assigned.
  auto source = schemaDoc("<root><name>n</name><item><v>1</v><v>2</v></item></root>", kNamespaces);
  Outcome out = assign(target, "other", source, "root");
  EXPECT_EQ(out.code, 20202);
  // The path starts below the two root elements, hence item[0] and not other.item[0]; the index
  // counts from zero.
  EXPECT_EQ(out.message,
            "Mismatch between definition and source XML document. Element v defined as scalar."
            "  Target field: item[0] . Source field: item[0] .");
}

TEST(ZemDcXmlFromXmlContentAssignment, DeepDocumentsAreCopiedWhole) {
  // Nearly as deep as the parser admits, copied level by level.
  std::string xml;
  // Builds 990 nested elements with one character innermost. There are no attributes and no
  // spacing in the text, so the source text itself can serve as the expected target.
  for (int i = 0; i < 990; ++i) xml += "<a>";
  xml += "x";
  for (int i = 0; i < 990; ++i) xml += "</a>";
  auto target = parseDoc("<a/>", kNoNamespaces);
  // The namespace handling differs from that of the target on purpose of the check: it makes each
  // level go through the content copy.
  auto source = parseDoc(xml, kNamespaces);
  EXPECT_TRUE(copied(target, "a", source, "a", xml));
}

// Of the instance attributes, xsi:nil is carried over if the target's declaration is nillable, and
// then its namespace declaration comes along. xsi:type is left out, while the ordinary attribute a
// is copied in both halves.
TEST(ZemDcXmlFromXmlContentAssignment, InstanceAttributes) {
  const char* xsi = "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'";
  auto nillable = schemaDoc("<other/>", kNamespaces);
  auto source =
      schemaDoc(std::string("<root ") + xsi + " xsi:nil='true' xsi:type='x' a='1'/>", kNamespaces);
  EXPECT_TRUE(copied(nillable, "other", source, "root",
                     "<other a=\"1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xsi:nil=\"true\"/>"));

  // Here the target root may not be nil, so neither xsi:nil nor the declaration of xsi appears in
  // the result.
  auto notNillable = schemaDoc("<root/>", kNamespaces);
  auto nilSource = schemaDoc(std::string("<other ") + xsi + " xsi:nil='true' a='2'/>", kNamespaces);
  EXPECT_TRUE(copied(notNillable, "root", nilSource, "other", "<root a=\"2\"/>"));
}

// ---- documents ----

TEST(ZemDcXmlDocAssignments, ElementIntoDocumentIsChosen) {
  auto target = parseDoc("<s/>", kNoNamespaces);
  auto source = parseDoc("<r><s/></r>", kNoNamespaces);
  // The expected objects are requested with null definitions. That is enough, as the same shared
  // object comes back as for a real pair.
  VobNullRc unused;
  EXPECT_EQ(chosen(target, at(source, "r")).get(),
            ZemDcXmlToDocAssignment::get(unused, nullptr, nullptr, 0).get());
  EXPECT_EQ(chosen(at(source, "r"), target).get(),
            ZemDcXmlFromDocAssignment::get(unused, nullptr, nullptr, 0).get());
}

TEST(ZemDcXmlDocAssignments, BetweenElementsAndDocuments) {
  // One of the two paths is empty in each row and stands for the document; the other names the
  // element r. A code of 0 goes with an empty message.
  struct Case {
    const char* target;
    uint32_t targetOptions;
    const char* targetPath;  // empty: the document
    const char* source;
    uint32_t sourceOptions;
    const char* sourcePath;
    int32_t code;
    const char* message;
    const char* expected;
  };
  // Copying into a document looks among the children of the source for one named like the
  // document's present root: with root s, the child x is dropped and s becomes the root. Copying
  // from a document puts its top-level nodes inside the element. The last row is refused before
  // anything changes, so the target is still as parsed.
  const Case cases[] = {
      // The matching child becomes the root, comments and instructions
      // stay where they were.
      {"<s><old/></s>", kNoNamespaces, "", "<r><!--c--><x/><s k='1'>t</s><?p d?></r>",
       kNoNamespaces, "r", 0, "", "<!--c--><s k=\"1\">t</s><?p d?>"},
      // No child of the root's name: the document keeps only those.
      {"<s><old/></s>", kNoNamespaces, "", "<r><!--c--><x/></r>", kNoNamespaces, "r", 0, "",
       "<!--c-->"},
      // The doctype stays behind; the attributes of the target stay.
      {"<r keep='1'><s>old</s><z/></r>", kNoNamespaces, "r",
       "<!DOCTYPE s><!--c--><s x='1'>t<b>2</b></s><?p d?>", kNoNamespaces, "", 0, "",
       "<r keep=\"1\"><!--c--><s x=\"1\">t<b>2</b></s><?p d?></r>"},
      {"<r/>", kNoNamespaces, "r", "<s xmlns='urn:s'/>", kNamespaces, "", 20202,
       "Namespace handling should be enabled for target.", "<r/>"},
  };
  for (const Case& c : cases) {
    auto target = parseDoc(c.target, c.targetOptions);
    auto source = parseDoc(c.source, c.sourceOptions);
    Outcome out = assign(target, c.targetPath, source, c.sourcePath);
    EXPECT_EQ(out.code, c.code) << c.source;
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(out.target, c.expected);
  }
}

// ---- guards ----

TEST(ZemDcXmlElemCleaner, EmptiesAndMarksWhileItLives) {
  auto doc = parseDoc("<r a='1'><c/></r>", kNoNamespaces);
  ZemDcRef<ZemDcXmlElem> root(doc->getRoot());
  // The count includes this reference, so the cleaners below are measured against it.
  const uint32_t count = root->getRefCount();
  {
    // The element is emptied as soon as the guard is made: the attribute a and the child c are
    // gone before the scope ends. The mark for cleaning lasts as long as the guard.
    ZemDcXmlElemCleaner cleaner(root, true, true);
    EXPECT_TRUE(root->isCleaning());
    EXPECT_EQ(written(*doc), "<r/>");
    ZemDcXmlElemCleaner other;
    // Assigning to an empty cleaner makes it a second holder of the same element, hence two
    // references more than before, one for each guard.
    other = cleaner;
    EXPECT_EQ(other.getElem().get(), root.get());
    EXPECT_EQ(root->getRefCount(), count + 2);
  }
  // Both guards have ended: the mark is cleared and both references are given back. The removed
  // content does not return.
  EXPECT_FALSE(root->isCleaning());
  EXPECT_EQ(root->getRefCount(), count);
}

TEST(ZemDcXmlDocMode, AssignmentTakesTheOtherDocument) {
  auto first = parseDoc("<a/>", kNoNamespaces);
  auto second = parseDoc("<b/>", kNoNamespaces);
  ZemDcRef<ZemDcXmlDoc> one(first.get());
  ZemDcRef<ZemDcXmlDoc> two(second.get());
  // Read from the first document and used for both, which are parsed with the same options and so
  // start with the same value.
  const bool initial = one->getCanRedeclareMdrPfx();
  {
    ZemDcXmlDocMode a(one, !initial);
    ZemDcXmlDocMode b(two, !initial);
    EXPECT_EQ(one->getCanRedeclareMdrPfx(), !initial);
    // The guard a first restores the document it held, then takes over the other document and its
    // saved value from b.
    a = b;
    // The document let go has its value back.
    EXPECT_EQ(one->getCanRedeclareMdrPfx(), initial);
  }
  // Two guards held this document at the end, and both had the same value to restore, so the order
  // in which they end does not matter.
  EXPECT_EQ(two->getCanRedeclareMdrPfx(), initial);
}

// A copy holds the same document and saved value; the setter changes the
// document's flag for the scope; each guard puts the saved value back, and
// one without a document does nothing.
TEST(ZemDcXmlDocMode, CopiesAndTheSetterKeepTheSavedValue) {
  auto parsed = parseDoc("<a/>", kNoNamespaces);
  ZemDcRef<ZemDcXmlDoc> doc(parsed.get());
  const bool initial = doc->getCanRedeclareMdrPfx();
  {
    ZemDcXmlDocMode mode(doc, !initial);
    {
      ZemDcXmlDocMode copy(mode);
      EXPECT_EQ(doc->getCanRedeclareMdrPfx(), !initial);
      copy.setCanRedeclareMdrPfx(initial);
      EXPECT_EQ(doc->getCanRedeclareMdrPfx(), initial);
      // Sets the flag away from its initial value again. Otherwise the check after the block would
      // hold even if the copy restored nothing.
      copy.setCanRedeclareMdrPfx(!initial);
    }
    EXPECT_EQ(doc->getCanRedeclareMdrPfx(), initial) << "the copy put the saved value back";
    // The outer guard still works after its copy has reset the flag, and its own end must restore
    // the value once more.
    mode.setCanRedeclareMdrPfx(!initial);
    EXPECT_EQ(doc->getCanRedeclareMdrPfx(), !initial);
  }
  EXPECT_EQ(doc->getCanRedeclareMdrPfx(), initial);
  // Nothing is compared here. The setter, the copy and the destructors at the end of the test just
  // have to cope with an empty reference.
  ZemDcXmlDocMode none(ZemDcRef<ZemDcXmlDoc>(), true);
  none.setCanRedeclareMdrPfx(false);
  ZemDcXmlDocMode noneCopy(none);
}

}  // namespace
