// XML document, schema and entity definitions.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "vobmf/def_domains.h"
#include "vobmf/inline_id.h"
#include "vobmf/xml_doc_def.h"

namespace {

using core_test::raised;
using X = VobXmlDocDefScope;

VobTypeHolder<VobXmlSchemaRef> schemaRef() {
  return VobTypeHolder<VobXmlSchemaRef>(
      VobXmlSchemaRef(VobXmlSchemaDomain::getInstance().parseId(u"urn:s")));
}

TEST(XmlDocDefTest, NewDefinitionDefaults) {
  const VobXmlDocDefImpl def;
  for (const VobTypeHolder<bool>* flag : {&def.handleNamespaces(), &def.useXmlSchemaTypes(),
                                          &def.writeSchemaLocation(), &def.preserveXmlSpaces()}) {
    EXPECT_TRUE(flag->hasDefault());
    EXPECT_FALSE(flag->value());
  }
  EXPECT_TRUE(def.formatMargins().value() && def.formatMargins().hasDefault());
  EXPECT_EQ(def.validateType().value(), X::VALIDATE_NONE);
  EXPECT_EQ(def.dtdType().value(), X::NONE);
  EXPECT_EQ(vobPrint(X::VALIDATE_INPUT_OUTPUT), "VALIDATE_INPUT_OUTPUT");
  EXPECT_EQ(vobPrint(X::DTD), "DTD");
  EXPECT_EQ(vobPrint(static_cast<X::DtdType>(7)), "#7");
}

TEST(XmlDocDefTest, SchemaDefaultsOfTheThreeFlags) {
  VobXmlDocDefImpl def;
  // Without a schema: true stays a value, false falls back to the default.
  def.setHandleNamespaces(VobTypeHolder<bool>(true));
  def.setUseXmlSchemaTypes(VobTypeHolder<bool>(false));
  EXPECT_TRUE(def.handleNamespaces().hasValue());
  EXPECT_TRUE(def.useXmlSchemaTypes().hasDefault());

  def.setWriteSchemaLocation(VobTypeHolder<bool>(false));
  def.setXmlSchema(schemaRef());
  // With a schema every flag that equals the schema value is a default.
  EXPECT_TRUE(def.handleNamespaces().value() && def.handleNamespaces().hasDefault());
  EXPECT_TRUE(def.writeSchemaLocation().value() && def.writeSchemaLocation().hasDefault());
  def.setUseXmlSchemaTypes(VobTypeHolder<bool>(false));
  EXPECT_FALSE(def.useXmlSchemaTypes().value());
  EXPECT_TRUE(def.useXmlSchemaTypes().hasValue());
  def.setWriteSchemaLocation(VobTypeHolder<bool>(true));
  EXPECT_TRUE(def.writeSchemaLocation().hasDefault());
}

TEST(XmlDocDefTest, NamespaceSetters) {
  VobXmlDocDefImpl def;
  def.setNamespacePrefix(VobTypeHolder<std::u16string>(u""));
  EXPECT_TRUE(def.namespacePrefix().hasValue());
  EXPECT_EQ(
      raised([&] { def.setNamespacePrefix(VobTypeHolder<std::u16string>(u"a:b")); }).substr(0, 6),
      "21034:");
  // The refused value is kept.
  EXPECT_EQ(def.namespacePrefix().value(), u"a:b");
  EXPECT_EQ(raised([&] { def.setEncoding(VobTypeHolder<std::u16string>(u"UTF 8")); }).substr(0, 6),
            "21034:");
  EXPECT_EQ(raised([&] { def.validate(); }).substr(0, 34), "21034: Invalid 'encoding' value: '");

  def.setXmlSchema(schemaRef());
  EXPECT_EQ(raised([&] { def.setNamespaceUri(VobTypeHolder<std::u16string>(u"urn:x")); }),
            "21020: Internal error: !m_xmlSchema.hasValue()");
  // The schema took the namespace over.
  EXPECT_TRUE(def.namespacePrefix().hasDefault());
}

// A document is read and written through its encoding's code page: a name
// of the right form that no code page has is refused when the definition
// is checked, as a wrong form is, not first at a conversion.
TEST(XmlDocDefTest, EncodingsWithoutACodePageAreRefused) {
  struct Case {
    const char16_t* name;
    const char* refusal;
  } cases[] = {
      {u"UTF-8", nullptr},
      {u"utf-16", nullptr},
      {u"windows-1252", nullptr},
      {u"ISO-8859-1", nullptr},
      {u"IBM-037", nullptr},
      {u"native", nullptr},
      {u"no-such", "21034: Invalid 'encoding' value: 'No code page is named no-such.'"},
      {u"x-ebcdic-nowhere",
       "21034: Invalid 'encoding' value: 'No code page is named x-ebcdic-nowhere.'"},
      // Longer than any name the code page lookup reads.
      {u"a-name-of-forty-letters-and-signs-0123456",
       "21034: Invalid 'encoding' value: 'No code page is named "
       "a-name-of-forty-letters-and-signs-0123456.'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vobToMbcs(c.name, VOB_NUL_TERMINATED, false));
    VobXmlDocDefImpl def;
    def.setEncoding(VobTypeHolder<std::u16string>(c.name));
    EXPECT_EQ(raised([&] { def.validate(); }), c.refusal ? c.refusal : "none");
  }
}

TEST(XmlDocDefTest, QualifiedDocumentName) {
  struct Case {
    bool handle;
    const char16_t* prefix;
    const char16_t* expected;
  };
  for (const Case& c : {Case{true, u"p", u"p:d"}, Case{true, u"", u"d"}, Case{false, u"p", u"d"}}) {
    VobXmlDocDefImpl def;
    def.setDocName(u"d");
    def.setHandleNamespaces(VobTypeHolder<bool>(c.handle));
    def.setNamespacePrefix(VobTypeHolder<std::u16string>(c.prefix));
    EXPECT_EQ(def.getQDocName(), c.expected);
    EXPECT_TRUE(def.dtdType().hasValue());
  }
  VobXmlDocDefImpl unnamed;
  unnamed.setId(VobDataDefDomain::getInstance().parseId(u"ns1:Named"));
  EXPECT_EQ(unnamed.getDocName(), u"Named");
}

TEST(XmlDocDefTest, DtdReferenceAndReferences) {
  VobCountRef<VobXmlDocDefImpl> def = new VobXmlDocDefImpl;
  const auto* handle = vobPtrCast<VobXmlDocDef>(def->getPeer());
  ASSERT_NE(handle, nullptr);
  def->internalDtd() = u" \n\t ";
  EXPECT_FALSE(handle->hasDtdRef());
  def->internalDtd() = u" <!ELEMENT a ANY> ";
  EXPECT_TRUE(handle->hasDtdRef());
  def->internalDtd() = VobTypeHolder<std::u16string>();
  def->externalDtd() = VobXmlEntityRef(new VobXmlEntityDefImpl);
  EXPECT_TRUE(handle->hasDtdRef());
}

TEST(XmlDocDefTest, InlineExternalDtdIdentifier) {
  EXPECT_EQ(VobXmlEntityInlineIdImpl::forName(u"$__externalDtd$").type(),
            VOBMF_XETYPE_EXTERNAL_DTD);
  EXPECT_FALSE(VobXmlEntityInlineIdImpl::forName(u"$__externalDtd"));
  EXPECT_EQ(raised([] { VobXmlEntityInlineIdImpl().name(); }),
            "21020: Internal error: m_type != VOBMF_XETYPE_UNKNOWN");

  VobCountRef<VobXmlDocDefImpl> doc = new VobXmlDocDefImpl;
  doc->setId(VobDataDefDomain::getInstance().parseId(u"ns1:memo"));
  const VobXmlEntityInlineIdImpl component(VOBMF_XETYPE_EXTERNAL_DTD);
  EXPECT_EQ(raised([&] { component.select(doc.get()); }),
            "21003: Unknown inline component: '$__externalDtd$', search context: 'ns1:memo'");
  auto* entity = new VobXmlEntityDefImpl;
  doc->externalDtd() = VobXmlEntityRef(entity);
  EXPECT_EQ(component.select(doc.get()), entity);
  EXPECT_EQ(entity->id().name(), u"$__externalDtd$");
  EXPECT_EQ(&entity->id().domain(), &VobXmlEntityDomain::getInstance());
}

TEST(XmlSchemaDefTest, TargetNamespaceAfterValidate) {
  VobXmlSchemaDefImpl schema;
  EXPECT_EQ(raised([&] { schema.targetNamespace(); }),
            "21020: Internal error: m_targetNamespace.hasValue()");
  schema.document() = u"<schema xmlns='http://www.w3.org/2001/XMLSchema'/>";
  schema.validate();
  EXPECT_EQ(schema.targetNamespace(), u"");
  schema.document() = u"<element/>";
  EXPECT_EQ(raised([&] { schema.validate(); }),
            "21002: property 'document' error: 'The root element name of an XML Schema should be "
            "'schema'.'");
  EXPECT_EQ(raised([&] { schema.setNamespacePrefix(u"a:b"); }).substr(0, 6), "21034:");
  EXPECT_EQ(schema.namespacePrefix(), u"a:b");
}

// The XML parser keys a schema's types by "namespace,name", splits that at
// the first comma and crashes on a target namespace that holds one.
TEST(XmlSchemaDefTest, ATargetNamespaceWithACommaIsRefused) {
  const struct {
    const char16_t* target;
    bool taken;
  } cases[] = {{u"urn:orders", true},
               {u"http://x/a;b?c=d#e", true},
               {u",", false},
               {u"urn:a,b", false},
               {u"a,", false}};
  for (const auto& c : cases) {
    VobXmlSchemaDefImpl schema;
    schema.document() = u"<schema xmlns='http://www.w3.org/2001/XMLSchema' targetNamespace='" +
                        std::u16string(c.target) + u"'/>";
    const std::string error = raised([&] { schema.validate(); });
    if (c.taken) {
      EXPECT_EQ(error, "none") << VobUniString(c.target).toString();
      EXPECT_EQ(schema.targetNamespace(), c.target);
    } else {
      EXPECT_EQ(error,
                "21002: property 'document' error: 'The target namespace of an XML Schema may not "
                "hold a comma.'")
          << VobUniString(c.target).toString();
    }
  }
}

}  // namespace
