/*
 * Checks how stanzas read and write their attributes through the free form they hold. A test
 * builds a form with formOf, hands it over with setFreeForm and reads back through the typed
 * getters or the raw value lists. Context stanzas make their form in the constructor, so those
 * tests start from the record itself. Copying and assigning take the form away from the right-hand
 * side, so the order of copies and reads matters in the copy tests.
 */
#include "vobcore/stanza/stanza.h"
#include "vela_test/self_assign.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/core_test_support.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/context_stanza.h"
#include "vobcore/stanza/definition_stanza.h"

namespace {

using core_test::raised;
using core_test::utf8;

// A free form with the common attributes of the class and the others named.
std::unique_ptr<VobFreeFormAdapter> formOf(const char* objectClass,
                                           std::initializer_list<const char*> others = {}) {
  VobAttrMap attributes;
  setCommonAttributes(attributes, objectClass);
  // Indexing creates an absent name with an empty list, so the form knows the attribute although
  // it has no value yet; a list that is already there stays as it is.
  for (const char* name : others) attributes[name];
  auto form = std::make_unique<VobFreeFormAdapter>(attributes);
  form->setObjectclass(objectClass);
  return form;
}

// The text is parsed anew at each call, so the comparisons with id() compare values and not one
// shared object.
VobId formatId() { return core_test::formatDomain().parseId(u":a:map1"); }

// Reads the values of the record through the context stanza's free form.
const VobAttrValueList& valuesOf(VobContextStanza& record, const char* name) {
  // The form must hold the name, because the returned pointer is dereferenced without a test.
  return *record.getFreeForm().getAttrValues(name);
}

// The raised text names the expression that was null: the reads report m_freeForm.get(), while
// setDefinition reports fform.
TEST(Stanza, StanzasWithoutFreeFormRaise) {
  const VobNamespaceStanza stanza;
  EXPECT_EQ(raised([&] { stanza.getAttrValue("cn", true); }),
            "21020: Internal error: m_freeForm.get()");
  EXPECT_EQ(raised([&] { stanza.hasAttrValue("cn"); }), "21020: Internal error: m_freeForm.get()");
  VobDefinitionStanza definition(formatId());
  EXPECT_EQ(raised([&] { definition.setDefinition(u"x"); }), "21020: Internal error: fform");
}

TEST(Stanza, EmptyListsAndEmptyValues) {
  VobDefinitionStanza stanza(formatId());
  stanza.setFreeForm(formOf("MetaDataEntry", {"definition", "mdrtype", "compatver"}));
  // formOf leaves cn with an empty list, which reads as empty text instead of raising.
  EXPECT_EQ(stanza.cn(), u"");
  EXPECT_FALSE(stanza.hasAttrValue("description"));
  // An empty string is still a value: the list goes from {} to {""}, and hasAttrValue changes from
  // false to true.
  stanza.setDescription(u"");
  EXPECT_TRUE(stanza.hasAttrValue("description"));
  EXPECT_EQ(*stanza.getFreeForm()->getAttrValues("description"), VobAttrValueList{""});
}

// Existing values are kept and new ones go behind them, so {"top"} becomes {"top", "MessageMap"}.
// A second call on the same map therefore leaves version with two entries.
TEST(Stanza, CommonAttributesAppend) {
  VobAttrMap attributes = {{"objectclass", {"top"}}, {"cn", {"kept"}}};
  setCommonAttributes(attributes, "MessageMap");
  const VobAttrMap expected = {{"cn", {"kept"}},
                               {"description", {}},
                               {"objectclass", {"top", "MessageMap"}},
                               {"version", {"320"}}};
  EXPECT_EQ(attributes, expected);
  setCommonAttributes(attributes, "MessageMap");
  EXPECT_EQ(attributes["version"], (VobAttrValueList{"320", "320"}));
  EXPECT_EQ(std::u16string(vobLdapVersion()), u"320");
}

TEST(Stanza, DefinitionStanzasReadBack) {
  VobDefinitionStanza stanza(formatId());
  stanza.setFreeForm(formOf("MetaDataEntry", {"definition", "mdrtype", "compatver"}));
  const std::u16string text = u"<Group rdf:ID=\"g\">\r\n<name>Grüße</name></Group>";
  stanza.setDefinition(text);
  stanza.setMdrType(u"Group");
  stanza.setCompatVersion(u"330");
  stanza.setDescription(u"a map");
  // The line end is normalized, so \r\n comes back as \n, and the letters outside ASCII survive
  // storage as narrow strings.
  EXPECT_EQ(stanza.definition(), u"<Group rdf:ID=\"g\">\n<name>Grüße</name></Group>");
  EXPECT_EQ(stanza.mdrType(), u"Group");
  EXPECT_EQ(stanza.compatVersion(), u"330");
  EXPECT_EQ(stanza.objectclass(), u"MetaDataEntry");
  EXPECT_EQ(*stanza.getFreeForm()->getAttrValues("mdrtype"), VobAttrValueList{"Group"});
  stanza.setDefinition(u"<x/>");
  EXPECT_EQ(stanza.toString(),
            u"DefinitionStanza{ Version(320) Description(a map) Definition(<x/>) }");
  std::ostringstream os;
  // Streaming through the base reference must still print the text of the derived stanza.
  os << static_cast<const VobStanza&>(stanza);
  EXPECT_EQ(os.str(), "DefinitionStanza{ Version(320) Description(a map) Definition(<x/>) }");
}

// A cast to the object's own type or to its base gives the same address; a cast to a sibling type
// gives null and does not raise.
TEST(Stanza, TypeDescriptorsAndCasts) {
  VobDefinitionStanza definition(formatId());
  VobStanza& base = definition;
  EXPECT_STREQ(base.rttiTypeInfo().name(), "VobDefinitionStanza");
  EXPECT_EQ(vobPtrCast<VobDefinitionStanza>(&base), &definition);
  EXPECT_EQ(vobPtrCast<VobStanza>(&base), &base);
  EXPECT_EQ(vobPtrCast<VobNamespaceStanza>(&base), nullptr);
}

TEST(Stanza, NamespaceStanzaText) {
  VobNamespaceStanza stanza(vobParseNamespaceId(u":a"));
  stanza.setFreeForm(formOf("Namespace"));
  stanza.setVersion(u"1");
  // A field whose list is empty is still printed, with nothing between its parentheses.
  stanza.getFreeForm()->setAttrValues("description", {});
  EXPECT_EQ(stanza.toString(), u"NamespaceStanza{ Version(1) Description() }");
}

TEST(Stanza, CopyingMovesTheFreeForm) {
  VobDefinitionStanza source(formatId());
  source.setFreeForm(formOf("MetaDataEntry", {"definition"}));
  source.setDefinition(u"<x/>");
  source.checkRequiredAttributes(true);

  // The copy takes over the form, so the source is left with null and its getters raise. The id
  // and the flag of the attribute check come along too.
  VobDefinitionStanza copy(source);
  EXPECT_EQ(source.getFreeForm(), nullptr);
  EXPECT_EQ(raised([&] { source.definition(); }), "21020: Internal error: m_freeForm.get()");
  EXPECT_EQ(copy.definition(), u"<x/>");
  EXPECT_EQ(copy.id(), formatId());
  EXPECT_TRUE(copy.requiredAttributesChecked());

  VobDefinitionStanza target(VobId{});
  target.setFreeForm(formOf("MetaDataEntry"));
  target = copy;
  EXPECT_EQ(copy.getFreeForm(), nullptr);
  EXPECT_EQ(target.definition(), u"<x/>");
  EXPECT_EQ(target.id(), formatId());
  // Assignment otherwise empties its right-hand side, so assigning an object to itself must be
  // shown to keep the form.
  vela_test::assignToItself(target);
  EXPECT_EQ(target.definition(), u"<x/>");
}

TEST(ContextStanza, NewRecordHasItsDnAndCommonAttributes) {
  VobContextStanza record(u"ns1", u"dc=Vela,dc=example");
  VobFreeForm& form = record.getFreeForm();
  // The DN is put together as cn, then dc=Context, then the base passed in.
  EXPECT_EQ(form.getDn(), "cn=ns1,dc=Context,dc=Vela,dc=example");
  EXPECT_EQ(form.getObjectclass(), "Context");
  EXPECT_EQ(valuesOf(record, "cn"), VobAttrValueList{"ns1"});
  EXPECT_EQ(valuesOf(record, "objectclass"), VobAttrValueList{"Context"});
  EXPECT_EQ(valuesOf(record, "version"), VobAttrValueList{"320"});
  // These lists must exist and be empty: valuesOf needs the name to be present, and the getters
  // below turn an empty list into a holder without a value.
  for (const char* name : {"commonroot", "namespace", "description"})
    EXPECT_TRUE(valuesOf(record, name).empty()) << name;
  EXPECT_FALSE(record.commonRoot().hasValue());
  EXPECT_FALSE(record.nameSpace().hasValue());
}

TEST(ContextStanza, ValuesReadBack) {
  // This constructor takes the complete DN and keeps it unchanged.
  VobContextStanza record("cn=ns1,dc=Context,dc=Vela,dc=example");
  EXPECT_EQ(record.getFreeForm().getDn(), "cn=ns1,dc=Context,dc=Vela,dc=example");
  record.setCommonRoot(VobTypeHolder<std::u16string>(u"dc=example"));
  record.setNamespace(VobTypeHolder<std::u16string>(u":a.b"));
  EXPECT_EQ(record.commonRoot().value(), u"dc=example");
  EXPECT_EQ(record.nameSpace().value(), u":a.b");
  EXPECT_EQ(valuesOf(record, "namespace"), VobAttrValueList{":a.b"});
  // A holder without a value empties the list but leaves the attribute in the form, so valuesOf
  // can still read it.
  record.setNamespace(VobTypeHolder<std::u16string>());
  EXPECT_TRUE(valuesOf(record, "namespace").empty());
  EXPECT_FALSE(record.nameSpace().hasValue());
}

TEST(ContextStanza, CopyingMovesTheFreeForm) {
  VobContextStanza source(u"ns1", u"dc=Vela,dc=example");
  VobContextStanza copy(source);
  EXPECT_EQ(valuesOf(copy, "cn"), VobAttrValueList{"ns1"});
  EXPECT_EQ(raised([&] { source.commonRoot(); }), "21020: Internal error: m_freeForm.get()");
  EXPECT_EQ(raised([&] { source.setNamespace(VobTypeHolder<std::u16string>(u":a")); }),
            "21020: Internal error: fform");
  // Unlike the definition stanza, whose getFreeForm gives null after a copy, the context stanza
  // raises here.
  EXPECT_EQ(raised([&] { source.getFreeForm(); }), "21020: Internal error: m_freeForm.get()");
  VobContextStanza target("cn=x");
  // The form made for cn=x is replaced by the one that began in source and has now moved twice.
  target = copy;
  EXPECT_EQ(target.getFreeForm().getDn(), "cn=ns1,dc=Context,dc=Vela,dc=example");
  EXPECT_EQ(raised([&] { copy.getFreeForm(); }), "21020: Internal error: m_freeForm.get()");
}

}  // namespace
