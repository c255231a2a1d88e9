/*
 * Builds particles, model groups and wildcards from DTD and XML Schema content models and checks
 * their structure, occurrence limits and namespace matching. A helper fetches the parser's content
 * tree for an element and hands it to ZemSchParticle::create, and the tests walk the result from
 * the outermost particle inwards. Other helpers flatten a group into a string or dig out a
 * wildcard. The objects come from the test's GrammarSchema, which therefore has to outlive the
 * pointers.
 */
#include <gtest/gtest.h>

#include <xercesc/validators/schema/ComplexTypeInfo.hpp>

#include <string>

#include "grammar_schema.h"
#include "zemdom/schema_content.h"
#include "zemdom/schema_decl.h"

namespace {

// The particle of an element's content model.
const ZemSchParticle* contentOf(GrammarSchema& schema, const XMLCh* name) {
  const xercesc::XMLElementDecl* decl = schema.parserElement(name);
  const xercesc::ContentSpecNode* contentNode = decl->getContentSpec();
  const xercesc::ComplexTypeInfo* info = nullptr;
  // An XML Schema element keeps its content tree in its complex type, so the tree taken above is
  // replaced. The element must have a complex type, as info is dereferenced without a test.
  if (schema.isXmlSchema()) {
    info = static_cast<const xercesc::SchemaElementDecl*>(decl)->getComplexTypeInfo();
    contentNode = info->getContentSpec();
  }
  // The type information goes along because local elements are looked up in that type's scope. A
  // DTD has no such scopes and passes null.
  return ZemSchParticle::create(&schema, contentNode, nullptr, info);
}

// Turns the direct children into one word each, with a space after each, so the expected strings
// end in a space. Nested groups show only as "group", and an empty slot in the list shows as
// "null".
std::u16string names(const VobSchModelGroup& group) {
  std::u16string all;
  for (const VobSchParticle* particle : group.getParticles()) {
    all += particle ? (particle->getElement()      ? schemaText(particle->getQName())
                       : particle->getModelGroup() ? u"group"
                                                   : u"any")
                    : u"null";
    all += u" ";
  }
  return all;
}

TEST(ZemSchModelGroup, DtdGroups) {
  GrammarSchema schema(GrammarSchema::Kind::Dtd,
                       "<!ELEMENT s (a, b, c)><!ELEMENT n (a, (b | c))><!ELEMENT r (a)*>"
                       "<!ELEMENT a EMPTY><!ELEMENT b EMPTY><!ELEMENT c EMPTY>");
  const ZemSchParticle* s = contentOf(schema, u"s");
  ASSERT_TRUE(s && s->getModelGroup());
  EXPECT_EQ(s->getModelGroup()->getCompositor(), VobSchModelGroup::SEQUENCE);
  EXPECT_EQ(names(*s->getModelGroup()), u"a b c ");

  // The inner parentheses become a particle of their own: position 0 is a, position 1 the choice
  // between b and c.
  const ZemSchParticle* n = contentOf(schema, u"n");
  EXPECT_EQ(names(*n->getModelGroup()), u"a group ");
  const VobSchModelGroup* choice = n->getModelGroup()->getParticles()[1]->getModelGroup();
  EXPECT_EQ(choice->getCompositor(), VobSchModelGroup::CHOICE);
  EXPECT_EQ(names(*choice), u"b c ");

  // A group around a single element leaves no model group behind. The particle is the element a
  // itself and carries the star as minimum 0 and maximum -1, where -1 means unbounded.
  const ZemSchParticle* r = contentOf(schema, u"r");
  EXPECT_EQ(r->getMinOccurs(), 0);
  EXPECT_EQ(r->getMaxOccurs(), -1);
  EXPECT_EQ(schemaText(r->getQName()), u"a");
}

// The seq element mixes a plain element, one that may not occur at all, a repeated group and an
// unbounded element. The other two hold a single wildcard each, one by exclusion and one by list.
const std::string kContentXsd = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'
    targetNamespace='urn:t' xmlns:t='urn:t'>
  <xs:element name='seq'>
    <xs:complexType><xs:sequence>
      <xs:element name='a' type='xs:string'/>
      <xs:element name='b' type='xs:string' minOccurs='0' maxOccurs='0'/>
      <xs:sequence maxOccurs='2'><xs:element name='c' type='xs:string'/><xs:element name='d' type='xs:string'/></xs:sequence>
      <xs:element name='e' type='xs:string' minOccurs='0' maxOccurs='unbounded'/>
    </xs:sequence></xs:complexType>
  </xs:element>
  <xs:element name='other'>
    <xs:complexType><xs:sequence><xs:any namespace='##other' processContents='lax'/></xs:sequence></xs:complexType>
  </xs:element>
  <xs:element name='listed'>
    <xs:complexType><xs:sequence><xs:any namespace='##local urn:u'/></xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>)";

TEST(ZemSchModelGroup, SchemaSequences) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd, kContentXsd);
  ASSERT_TRUE(schema.grammar());
  const ZemSchParticle* seq = contentOf(schema, u"seq");
  ASSERT_TRUE(seq && seq->getModelGroup());
  // The element b with 0..0 leaves a null entry instead of vanishing, so later positions stay in
  // step with the schema text: the group is at 2 and e at 3. Code that walks the particles has to
  // test for null.
  EXPECT_EQ(names(*seq->getModelGroup()), u"a null group e ");
  const VobSchParticle* inner = seq->getModelGroup()->getParticles()[2];
  // The limit sits on the particle around the group, not on c and d inside it.
  EXPECT_EQ(inner->getMaxOccurs(), 2);
  EXPECT_EQ(names(*inner->getModelGroup()), u"c d ");
  const VobSchParticle* e = seq->getModelGroup()->getParticles()[3];
  EXPECT_EQ(e->getMinOccurs(), 0);
  EXPECT_EQ(e->getMaxOccurs(), -1);
}

const ZemSchWildcard* wildcardOf(GrammarSchema& schema, const XMLCh* name) {
  const ZemSchParticle* content = contentOf(schema, name);
  // A sequence with one item may be reduced to that item, as with the DTD's single element, so the
  // wildcard is accepted both as the content itself and as the first entry of a group.
  const VobSchParticle* particle =
      content->getWildcard() ? content : content->getModelGroup()->getParticles().at(0);
  return dynamic_cast<const ZemSchWildcard*>(particle->getWildcard());
}

TEST(ZemSchWildcard, OtherAndListedNamespaces) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd, kContentXsd);
  const ZemSchWildcard* other = wildcardOf(schema, u"other");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->getConstraintType(), VobSchWildcard::NOT_NAMESPACE);
  EXPECT_EQ(other->getProcessContents(), VobSchWildcard::LAX);
  EXPECT_TRUE(other->isMatched(u"urn:u"));
  EXPECT_FALSE(other->isMatched(u"urn:t"));
  // The form ##other rules out the target namespace and also names without a namespace. An empty
  // URI and a null one both count as no namespace.
  EXPECT_FALSE(other->isMatched(u""));
  EXPECT_FALSE(other->isMatched(nullptr));

  const ZemSchWildcard* listed = wildcardOf(schema, u"listed");
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->getConstraintType(), VobSchWildcard::NAMESPACE_LIST);
  // The schema text gives no processContents here, and strict is the default in XML Schema.
  EXPECT_EQ(listed->getProcessContents(), VobSchWildcard::STRICT);
  // The empty URI matches through ##local, urn:u through its own entry, and the target namespace
  // is in neither.
  EXPECT_TRUE(listed->isMatched(u""));
  EXPECT_TRUE(listed->isMatched(u"urn:u"));
  EXPECT_FALSE(listed->isMatched(u"urn:t"));
}

TEST(ZemSchWildcard, MatchingGlobalDeclarations) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd, kContentXsd);
  // Matching declarations are taken from the adopted globals, so this has to come before the
  // wildcard is asked for them.
  schema.adoptGlobals();
  // The cast picks the overload that takes a type, since a bare null pointer would not say which
  // one is meant. With no type the wildcard accepts any namespace.
  const ZemSchWildcard* any = ZemSchWildcard::create(&schema, static_cast<ZemSchTypeDef*>(nullptr));
  EXPECT_EQ(any->getProcessContents(), VobSchWildcard::LAX);
  const auto& matching = any->getDeclarationsMatchingWildcard();
  // The three are seq, other and listed. Local elements such as a or c are not counted.
  EXPECT_EQ(matching.size(), 3u);
  EXPECT_EQ(&any->getDeclarationsMatchingWildcard(), &matching);
  // The three globals are all in urn:t, the very namespace this wildcard excludes, so nothing is
  // left.
  EXPECT_TRUE(wildcardOf(schema, u"other")->getDeclarationsMatchingWildcard().empty());
}

TEST(ZemSchParticle, AnyParticle) {
  const ZemSchParticle* any = ZemSchParticle::create(nullptr);
  EXPECT_EQ(any->getMinOccurs(), 1);
  EXPECT_EQ(any->getMaxOccurs(), -1);
  ASSERT_TRUE(any->getWildcard());
  // The wildcard inside the any particle skips validation, unlike the one created for a schema
  // without a type, which is lax.
  EXPECT_EQ(any->getWildcard()->getProcessContents(), VobSchWildcard::SKIP);
}

}  // namespace
