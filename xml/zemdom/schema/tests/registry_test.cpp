/*
 * Tests the shared parts of the schema registry: namespace prefixes, the answers given without a
 * schema, grammar values and their map, declaration iterators, the update lock and the splitting
 * of parser type names. The tests build what they need locally, either from a GrammarSchema made
 * of literal text or with a null schema. Expected failures are turned into return codes so that
 * they compare like other results, and mutexes are probed from a second thread.
 */
#include <gtest/gtest.h>

#include "lock_probe.h"

#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <future>
#include <string>

#include "grammar_schema.h"
#include "zemdom/schema_decl.h"
#include "zemdom/xml_schema.h"
#include "zemutil/return_codes.h"

namespace {

using xercesc::SchemaSymbols;

// Returns 0 when the action ends without throwing, so comparing with a nonzero code also proves
// that it threw. Only VobError is caught; other exceptions pass through to the test.
uint32_t checkFailureCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const VobError& error) {
    return error.getReturnCode();
  }
  return 0;
}

TEST(ZemXmlSchema, PrefixOfTheSchemaNamespaces) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd,
                       "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>",
                       {{u"", u"empty"}, {u"urn:u", u"u"}});
  // The XML Schema namespaces are answered before the schema is looked at, so null is enough here.
  EXPECT_EQ(
      schemaText(ZemXmlSchema::getNamespacePrefix(nullptr, SchemaSymbols::fgURI_SCHEMAFORSCHEMA)),
      u"xs");
  EXPECT_EQ(schemaText(ZemXmlSchema::getNamespacePrefix(&schema, SchemaSymbols::fgURI_XSI)),
            u"xsi");
  EXPECT_EQ(schemaText(ZemXmlSchema::getNamespacePrefix(nullptr, u"urn:u")), u"");
  EXPECT_EQ(schemaText(ZemXmlSchema::getNamespacePrefix(&schema, u"urn:u")), u"u");
  // A null URI finds the entry stored under the empty URI.
  EXPECT_EQ(schemaText(ZemXmlSchema::getNamespacePrefix(&schema, nullptr)), u"empty");
}

TEST(ZemXmlSchemaNone, KnowsNothingAndSharesOneMutex) {
  ZemXmlSchemaNone none;
  ZemXmlSchemaNone other;
  EXPECT_EQ(none.getSchemaType(), VobXmlSchema::NO_SCHEMA);
  EXPECT_FALSE(none.isXmlSchema());
  EXPECT_EQ(none.getRootName(), nullptr);
  EXPECT_EQ(none.getRootElementDecl(), ZemSchElementDecl::getAnyElement());
  EXPECT_TRUE(none.getGlobalElements().empty());
  EXPECT_TRUE(none.getGlobalAttributes().empty());
  EXPECT_TRUE(none.getGrammarInfo().empty());
  // Both objects hand out the same process-wide mutex, so locking through one excludes users of
  // the other.
  EXPECT_EQ(&none.getMutex(), &other.getMutex());
  EXPECT_EQ(none.addOrFindSchemaDecl(&none, VobSchDecl::ELEMENT_DECL), nullptr);
  EXPECT_EQ(none.getZemGrammar(u""), nullptr);
  EXPECT_EQ(checkFailureCode([&] { none.addOrFindParticle(&none); }), ZEMRC_INTERNAL_ERROR);
  EXPECT_EQ(checkFailureCode([&] { none.setCurrentGrammar(nullptr); }), ZEMRC_INTERNAL_ERROR);
}

TEST(ZemXmlSchema, CountedPointerDestroysTheSchema) {
  ZemXmlSchemaPtr first(new ZemXmlSchemaNone);
  {
    ZemXmlSchemaPtr second(first);
    EXPECT_EQ(first->getRefCount(), 2);
  }
  EXPECT_EQ(first->getRefCount(), 1);
}

TEST(ZemGrammarInfo, CopiesCloneTheValues) {
  auto copy = std::make_unique<ZemGrammarInfo>();
  ZemGrammarInfo info;
  info.emplace(VobUniString(u"urn:a"), new ZemGrammarValue(VobUniString(u"a")));
  info.emplace(VobUniString(u""), new ZemGrammarValue);
  // Takes number 1 from the first entry. The last check gets 2 from that same entry, which shows
  // that cloning used up no number of the source.
  info.begin()->second->getNextDeclId();
  *copy = info;
  ZemGrammarInfo again(*copy);
  ASSERT_EQ(copy->size(), 2u);
  // Each map deletes its own values, so a pointer found in both maps would be deleted twice.
  for (const auto& [uri, value] : *copy) EXPECT_NE(value, info.at(uri));
  EXPECT_EQ(copy->at(VobUniString(u"urn:a"))->getPrefix(), VobUniString(u"a"));
  copy.reset();
  EXPECT_EQ(again.size(), 2u);
  EXPECT_EQ(info.begin()->second->getNextDeclId(), 2);
}

TEST(ZemGrammarValue, NumbersFromOne) {
  ZemGrammarValue value;
  EXPECT_EQ(value.getNextDeclId(), 1);
  EXPECT_EQ(value.getNextDeclId(), 2);
  EXPECT_EQ(value.getNextDeclId(), 3);
  // Three numbers were taken from value and none from the fresh one, yet they are equal: the
  // counter plays no part in the comparison.
  EXPECT_TRUE(value.equal(ZemGrammarValue()));
}

TEST(ZemSchIterators, WalkAndReset) {
  std::vector<const VobSchElementDecl*> empty;
  ZemSchElementIterator none(empty);
  EXPECT_FALSE(none.hasMoreItems());
  ZemSchElementDecl a, b, c;
  std::vector<const VobSchElementDecl*> three{&a, &b, &c};
  ZemSchElementIterator it(three);
  EXPECT_EQ(it.nextItem(), static_cast<const VobSchDecl*>(&a));
  it.nextItem();
  it.nextItem();
  EXPECT_FALSE(it.hasMoreItems());
  it.reset();
  EXPECT_EQ(it.nextItem(), static_cast<const VobSchDecl*>(&a));
}

// The smallest concrete type definition: fixed answers for the overrides, so that the base class
// can be tested alone.
struct PlainType : ZemSchTypeDef {
  using ZemSchTypeDef::ZemSchTypeDef;
  TypeDef getTypeDefType() const override { return SIMPLE_TYPE; }
  ZemSchSimpleTypeDef* getSimpleTypeDef() override { return nullptr; }
  ZemSchDeclUse* findDeclUseImpl(bool, const VobUniString&, const VobUniString&, bool) override {
    return nullptr;
  }
};

TEST(ZemSchUpdateLock, EntersEachMutexOnce) {
  GrammarSchema schema(GrammarSchema::Kind::Dtd, "<!ELEMENT a EMPTY>");
  PlainType first(&schema);
  PlainType second(&schema);
  PlainType loose(nullptr);
  {
    ZemSchUpdateLock lock;
    lock.lock(first);
    // Same schema as first, so its mutex is already held and must not be entered again.
    lock.lock(second);
    // Without a schema the process-wide mutex is taken, in addition to the one already held.
    lock.lock(loose);
    EXPECT_TRUE(lockedElsewhere(schema.getMutex()));
    EXPECT_TRUE(lockedElsewhere(ZemXmlSchemaNone::processMutex()));
  }
  // The destructor unlocks once. Had the second call entered a recursive mutex again, it would
  // still be held here.
  EXPECT_FALSE(lockedElsewhere(schema.getMutex()));
  EXPECT_FALSE(lockedElsewhere(ZemXmlSchemaNone::processMutex()));
}

TEST(ZemSchTypeDef, SplitsTheParserName) {
  struct Case {
    const XMLCh* fullName;
    const XMLCh* uri;
    const XMLCh* name;
  };
  // The first comma separates URI and name, so later commas stay in the name. Without a comma the
  // whole text is the name.
  const Case cases[] = {
      {u"urn:a,b,c", u"urn:a", u"b,c"}, {u",n", u"", u"n"}, {u"n", u"", u"n"}, {u"", u"", u""}};
  for (const Case& c : cases) {
    PlainType type(nullptr);
    type.setFullName(nullptr, c.fullName, false);
    EXPECT_EQ(schemaText(type.getNamespaceUri()), c.uri);
    EXPECT_EQ(schemaText(type.getName()), c.name);
  }
  // With the last argument true the URI is kept, but the name part x is dropped and the qualified
  // name stays empty.
  PlainType anonymous(nullptr);
  anonymous.setFullName(nullptr, u"urn:a,x", true);
  EXPECT_EQ(schemaText(anonymous.getNamespaceUri()), u"urn:a");
  EXPECT_EQ(schemaText(anonymous.getName()), u"");
  EXPECT_EQ(schemaText(anonymous.getQName()), u"");
  PlainType builtin(nullptr);
  builtin.setFullName(nullptr, u"http://www.w3.org/2001/XMLSchema,int", false);
  EXPECT_EQ(schemaText(builtin.getQName()), u"xs:int");
}

}  // namespace
