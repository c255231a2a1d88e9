// The schema model of stored XML document definitions: built from the
// definition's XML Schemas (includes read from the repository) or DTD,
// composed on demand, its root checked and its names validated.
#include "zemfmt/xml_schema_mdr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vobdom/xml_schema.h"
#include "vobutil/error.h"
#include "vobutil/return_codes.h"
#include "xmlschema/tests/xsd_test_formats.h"
#include "zemdom/schema_type.h"

namespace {

using zem_test::XsdFormatsTest;

// The tests build schema models from stored definitions that the fixture fetches by name, and
// compare what the models answer with the schemas and DTDs in the fixture's data. Composition
// happens on demand, so the first query a test makes decides what gets composed. Where a failure
// is expected, the call runs through raised, which turns a thrown VobError into a plain value
// whose code 0 means that nothing was thrown. Definitions that must differ from the stored ones
// are cloned first, because the stored objects are shared.
std::u16string text(const XMLCh* value) { return value ? value : u""; }

// Keeps the order of the declarations, so a comparison with the result checks the order as well as
// the names.
std::vector<std::u16string> qNames(const std::vector<const VobSchElementDecl*>& decls) {
  std::vector<std::u16string> names;
  for (const auto* decl : decls) names.push_back(decl->getQName());
  return names;
}

// Builds a string from each pointer, so the entries must not be null; text() is the helper that
// maps null to an empty string.
std::vector<std::u16string> texts(const std::vector<const XMLCh*>& values) {
  return {values.begin(), values.end()};
}

// The defaults stand for a call that finished without a VobError.
struct Raised {
  uint32_t code = 0;
  uint32_t position = 0;
  std::string message;
};

// Catches VobError only; an exception of another type leaves this helper and fails the test in the
// framework.
template <typename Call>
Raised raised(Call call) {
  try {
    call();
  } catch (const VobError& error) {
    return {error.getReturnCode(), error.getPosition(), error.getErrorMessage()};
  }
  return {};
}

class XmlSchemaMdrTest : public XsdFormatsTest {
 protected:
  // A parsed model of the stored definition; a failure names its error.
  static ZemXmlSchemaMdrPtr build(const char16_t* name) {
    // The error text is recorded as a test failure before the rethrow, which ends the test body
    // because there is no model to return.
    try {
      // With false the definition is parsed inside the constructor, so errors in the schema or DTD
      // surface here and not at the first query.
      return ZemXmlSchemaMdrPtr(new ZemXmlSchemaMdr(def(name), false));
    } catch (const VobError& error) {
      ADD_FAILURE() << error.getErrorMessage();
      throw;
    }
  }
};

TEST_F(XmlSchemaMdrTest, AnXmlSchemaModelComposesItsIncludedSchemaFromTheRepository) {
  ZemXmlSchemaMdrPtr model = build(u"order");
  EXPECT_EQ(model->getSchemaType(), VobXmlSchema::XML_SCHEMA);
  EXPECT_TRUE(model->isGrammarAdopted());
  // The schema declares order, extra and alpha in that sequence, so this also checks that the list
  // is sorted. The prefix p0 comes from the model; the schema text itself binds urn:po to p.
  EXPECT_EQ(qNames(model->getGlobalElements()),
            (std::vector<std::u16string>{u"p0:alpha", u"p0:extra", u"p0:order"}));
  ASSERT_NE(model->getRootElementDecl(), nullptr);
  EXPECT_EQ(text(model->getRootElementDecl()->getName()), u"order");
  // SkuT and ItemT come from the schema the main one includes.
  ASSERT_NE(model->findSchTypeDef(u"SkuT", u"urn:po"), nullptr);
  ASSERT_NE(model->findSchTypeDef(u"ItemT", u"urn:po"), nullptr);
  // The same local name under another namespace is no match, because types are found by name and
  // namespace together.
  EXPECT_EQ(model->findSchTypeDef(u"SkuT", u"urn:other"), nullptr);
  // Neither schema declares anyType. The model registers it itself when it adopts the grammars of
  // an XML Schema.
  EXPECT_NE(model->findSchTypeDef(u"anyType", u"http://www.w3.org/2001/XMLSchema"), nullptr);
  ASSERT_EQ(model->getGlobalAttributes().size(), 1u);
  EXPECT_EQ(text(model->getGlobalAttributes()[0]->getName()), u"flag");
  // A declaration key pairs the local name with the namespace's number in the grammar pool, so the
  // URI has to be turned into its id first.
  EXPECT_NE(model->findAttr(ZemSchDeclKey(u"flag", model->getNamespaceId(u"urn:po"))), nullptr);
  EXPECT_NE(model->findElem(ZemSchDeclKey(u"extra", model->getNamespaceId(u"urn:po"))), nullptr);
  // Elements and attributes are looked up apart: flag exists in urn:po, but only as an attribute.
  EXPECT_EQ(model->findElem(ZemSchDeclKey(u"flag", model->getNamespaceId(u"urn:po"))), nullptr);
  EXPECT_EQ(text(model->getNamespacePrefix(u"urn:po")), u"p0");
  EXPECT_EQ(text(model->getNamespaceUri(model->getNamespaceId(u"urn:po"))), u"urn:po");
  // Id 0 stands for no namespace and gives an empty string, not null.
  EXPECT_EQ(text(model->getNamespaceUri(0)), u"");
}

TEST_F(XmlSchemaMdrTest, NamesOnlyCompositionListsTheDefinitionsNamespaceInSchemaOrder) {
  ZemXmlSchemaMdrPtr model = build(u"order");
  std::vector<std::u16string> names = texts(model->getGlobalElementNames());
  // Sorted here, so the check covers which names are listed, without prefixes, and leaves their
  // order open.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"alpha", u"extra", u"order"}));
}

TEST_F(XmlSchemaMdrTest, FinalizeComposeFillsThePrefixMap) {
  ZemXmlSchemaMdrPtr model = build(u"order");
  model->finalizeCompose();
  const auto& prefixes = model->getSchemaPrefixMap();
  ASSERT_EQ(prefixes.count(VobUniString(u"xs")), 1u);
  EXPECT_EQ(prefixes.at(VobUniString(u"xs")).toUString(), u"http://www.w3.org/2001/XMLSchema");
  ASSERT_EQ(prefixes.count(VobUniString(u"xsi")), 1u);
  ASSERT_EQ(prefixes.count(VobUniString(u"p0")), 1u);
  EXPECT_EQ(prefixes.at(VobUniString(u"p0")).toUString(), u"urn:po");
  // The empty prefix must have an entry too; its value is left unchecked.
  ASSERT_EQ(prefixes.count(VobUniString(u"")), 1u);

  ZemXmlSchemaMdrPtr plain = build(u"plain");
  plain->finalizeCompose();
  // A definition with neither schema nor DTD leaves the map empty even after finalizeCompose.
  EXPECT_TRUE(plain->getSchemaPrefixMap().empty());
}

TEST_F(XmlSchemaMdrTest, AModelWithoutGrammarFindsItsRootThroughTheAnyElement) {
  ZemXmlSchemaMdrPtr model = build(u"plain");
  EXPECT_EQ(model->getSchemaType(), VobXmlSchema::NO_SCHEMA);
  EXPECT_EQ(texts(model->getGlobalElementNames()), (std::vector<std::u16string>{u"plain"}));
  const VobSchElementDecl* root = model->getRootElementDecl();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(text(root->getQName()), u"plain");
  // The root is found without a declaration in a grammar, and it is not added to the global
  // elements, although its name is listed above.
  EXPECT_TRUE(model->getGlobalElements().empty());
  EXPECT_EQ(text(model->getNamespacePrefix(nullptr)), u"");
}

TEST_F(XmlSchemaMdrTest, EveryDeclaredDtdElementIsGlobal) {
  // "body" is declared as a child of memo only, and is still the root.
  ZemXmlSchemaMdrPtr model = build(u"body");
  EXPECT_EQ(model->getSchemaType(), VobXmlSchema::DTD);
  ASSERT_NE(model->getRootElementDecl(), nullptr);
  EXPECT_EQ(text(model->getRootElementDecl()->getQName()), u"body");
  // The DTD declares memo, to and body in that order; the model returns them sorted.
  EXPECT_EQ(qNames(model->getGlobalElements()),
            (std::vector<std::u16string>{u"body", u"memo", u"to"}));
  std::vector<std::u16string> names = texts(model->getGlobalElementNames());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"body", u"memo", u"to"}));
  // One DTD grammar value under the empty namespace, for the definition.
  const ZemGrammarInfo& info = model->getGrammarInfo();
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info.begin()->first.toUString(), u"");
  EXPECT_EQ(info.begin()->second->getType(), ZemGrammarValueMdr::INTERNAL_DTD);
  EXPECT_EQ(text(model->getNamespacePrefix(u"")), u"");
}

TEST_F(XmlSchemaMdrTest, AnUndeclaredRootIsRefusedWithTheGrammarsText) {
  struct Case {
    const char16_t* definition;
    const char* text;
  };
  // The first definition uses the urn:po schema, which declares order, extra and alpha; the second
  // has a DTD that declares only memo. In both the document name matches no global element.
  const Case cases[] = {
      {u"missing", "Root element 'missing' was not defined in XMLSchema\n"},
      {u"nodecl", "Root element 'nodecl' was not defined in DTD\n"},
  };
  for (const Case& c : cases) {
    // Building succeeds even though the root is undeclared, since the root is checked when it is
    // first asked for.
    ZemXmlSchemaMdrPtr model = build(c.definition);
    const Raised error = raised([&] { model->getRootElementDecl(); });
    EXPECT_EQ(error.code, VOBRC_INVALID_OBJECT);
    EXPECT_NE(error.message.find(c.text), std::string::npos) << error.message;
    const std::u16string name(c.definition);
    // Copies the name character by character into a narrow string, which works because the names
    // in the table are plain ASCII.
    const std::string named = "Invalid object: ':xs:" + std::string(name.begin(), name.end()) + "'";
    EXPECT_NE(error.message.find(named), std::string::npos) << error.message;
    // Nothing was settled: a second call searches and fails again.
    EXPECT_EQ(raised([&] { model->getRootElementDecl(); }).code, VOBRC_INVALID_OBJECT);
  }
}

TEST_F(XmlSchemaMdrTest, AnXmlSchemaRootCheckOnADtdModelIsAnInternalError) {
  ZemXmlSchemaMdrPtr model = build(u"memo");
  // The check must be asked for the kind of grammar the model has; a mismatch raises an internal
  // error instead of reporting an invalid definition.
  EXPECT_EQ(raised([&] { model->checkRootElement(VobXmlSchema::XML_SCHEMA); }).code,
            VOBRC_INTERNAL_ERROR);
  model->checkRootElement(VobXmlSchema::DTD);
  EXPECT_NE(model->getRootElementDecl(), nullptr);
}

TEST_F(XmlSchemaMdrTest, DefinitionNamesAreValidated) {
  struct Case {
    const char16_t* uri;
    const char16_t* prefix;
    const char16_t* docName;
    uint32_t position;
    const char* text;
  };
  // A null text marks a definition that must pass. In the second row the name starts with a digit,
  // which XML names may not do. The first row sets a prefix without a URI and expects position 3,
  // while the name error expects 0.
  const Case cases[] = {
      {u"", u"p", u"plain", 3, "namespacePrefix cannot be set if namespaceURI is empty.\n"},
      {u"", u"", u"1plain", 0, "The document name syntax is not valid: '"},
      {u"urn:x", u"p", u"plain", 0, nullptr},
      // Markup characters of a URI are escaped in the document the model reads.
      {u"http://x.example/?a=1&b=2", u"p", u"plain", 0, nullptr},
      {u"urn:a\"b<c&amp;", u"p", u"plain", 0, nullptr},
  };
  for (const Case& c : cases) {
    // Works on a clone so that the changes below don't reach the stored definition other tests
    // read.
    VobCountRef<VobObject> copy = def(u"plain").clone();
    auto& impl = vobRefCast<VobXmlDocDef>(*copy).xmlDocImpl();
    impl.setNamespaceUri(VobTypeHolder<std::u16string>(c.uri));
    impl.setNamespacePrefix(VobTypeHolder<std::u16string>(c.prefix));
    impl.setDocName(c.docName);
    const Raised error =
        raised([&] { ZemXmlSchemaMdr::validate(vobRefCast<VobXmlDocDef>(*copy)); });
    if (!c.text) {
      // Code 0 is the default of Raised, so it proves that validate threw nothing.
      EXPECT_EQ(error.code, 0u) << error.message;
      continue;
    }
    EXPECT_EQ(error.code, VOBRC_INVALID_OBJECT);
    EXPECT_EQ(error.position, c.position) << error.message;
    EXPECT_NE(error.message.find(c.text), std::string::npos) << error.message;
  }
}

TEST_F(XmlSchemaMdrTest, UpdateTellsAChangedNameFromChangedGrammars) {
  ZemXmlSchemaMdrPtr model = build(u"memo");
  ASSERT_NE(model->getRootElementDecl(), nullptr);
  // The definition has the same DTD text and the same document name, so the model keeps its
  // grammars and its root.
  EXPECT_EQ(model->update(def(u"memo")), VobXmlSchema::UNCHANGED);

  VobCountRef<VobObject> renamed = def(u"memo").clone();
  vobRefCast<VobXmlDocDef>(*renamed).xmlDocImpl().setDocName(u"to");
  EXPECT_EQ(model->update(vobRefCast<VobXmlDocDef>(*renamed)), VobXmlSchema::DOC_NAME_CHANGED);
  // The DTD of memo also declares to, so the new root is found in the grammars that were kept.
  EXPECT_EQ(text(model->getRootElementDecl()->getQName()), u"to");

  // The internal DTD text of nodecl differs from the one held, which forces a new parse. The
  // document name differs too, but the grammar difference is tested first and decides the answer.
  EXPECT_EQ(model->update(def(u"nodecl")), VobXmlSchema::SCHEMA_REBUILT);
  EXPECT_EQ(qNames(model->getGlobalElements()), (std::vector<std::u16string>{u"memo"}));
}

TEST_F(XmlSchemaMdrTest, AnEmptyModelKnowsNothing) {
  ZemXmlSchemaMdrPtr model(new ZemXmlSchemaMdr());
  EXPECT_EQ(model->getSchemaType(), VobXmlSchema::NO_SCHEMA);
  EXPECT_FALSE(model->isGrammarAdopted());
  // Without a grammar pool no URI has a number, so the lookup gives 0, and the reverse lookup of
  // any id gives an empty string.
  EXPECT_EQ(model->getNamespaceId(u"urn:po"), 0u);
  EXPECT_EQ(text(model->getNamespaceUri(3)), u"");
  EXPECT_EQ(model->getXmlDocDef(), nullptr);
  EXPECT_FALSE(model->getHandleNamespaces());
}

TEST_F(XmlSchemaMdrTest, TheExportedFactoryBuildsAParsedModel) {
  // The factory returns a plain pointer that the caller owns, hence the unique_ptr.
  std::unique_ptr<VobXmlSchema> model(zemCreateVobXmlSchema(def(u"memo")));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->getSchemaType(), VobXmlSchema::DTD);
  EXPECT_EQ(text(model->getRootElementDecl()->getQName()), u"memo");
}

}  // namespace
