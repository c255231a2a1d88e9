// The definition RDF writer against the format definitions library: every
// kind written and read back is equal, property orders and stanza
// attributes are those the readers and searches expect.
#include <gtest/gtest.h>

#include "loaders/loader_test_support.h"
#include "slapd/definition_fixtures.h"
#include "vobcore/stanza/stanza.h"
#include "vobmf/msg_format_module.h"
#include "vobtool/mf_rdf_writer.h"

namespace {

struct Written {
  std::unique_ptr<VobStanza> stanza;
  std::string text;  // the stored definition
};

Written write(const VobObjectImpl& object) {
  std::unique_ptr<VobFreeFormAdapter> form = object.domain().createFreeForm();
  Written written;
  written.stanza = VobMfRdfWriter().fillStanza(object.getPeer(), form.release());
  const VobAttrValueList* values = written.stanza->getFreeForm()->getAttrValues("definition");
  if (values && !values->empty()) written.text = values->front();
  return written;
}

// Loaded as the object "ns1:fmt" of the domain, as the repository names it.
loader_test::Loaded loadText(const VobDomain& domain, const std::u16string& text,
                             const char* version = "320") {
  loader_test::Loaded loaded = loader_test::loadIn(domain, vobToLdapString(text), version);
  if (loaded.object) loaded.object->setId(domain.parseId(u"ns1:fmt"));
  return loaded;
}

class RdfWriterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vobInitMsgFormatApi(); }

  // Loads, writes, loads the written text and compares both objects.
  static std::string roundTrip(const VobDomain& domain, const std::u16string& text) {
    const loader_test::Loaded first = loadText(domain, text);
    EXPECT_EQ(first.code, 0u) << first.text;
    if (!first.object) return {};
    const Written written = write(*first.object);
    const loader_test::Loaded second = loadText(domain, vobFromLdapString(written.text.c_str()));
    EXPECT_EQ(second.code, 0u) << second.text << "\n" << written.text;
    if (!second.object) return written.text;
    // A named definition's description is the entry's, not the text's.
    if (written.stanza->hasAttrValue("description"))
      second.object->setDescription(VobTypeHolder<std::u16string>(written.stanza->description()));
    // A schema knows its target namespace once validated.
    if (domain.type() == VOB_DOMAIN_XML_SCHEMA) {
      first.object->validate();
      second.object->validate();
    }
    EXPECT_EQ(fixtures::describe(*first.object), fixtures::describe(*second.object))
        << written.text;
    EXPECT_EQ(write(*second.object).text, written.text);
    return written.text;
  }
};

TEST_F(RdfWriterTest, EveryFormatKindReadsBackEqual) {
  for (const auto& [name, text] : fixtures::definitions()) {
    SCOPED_TRACE(vobToLdapString(name));
    // Its pad and justification stand without a format, which the writer
    // requires for them; the same string with its format is written whole.
    if (std::u16string(name) == u"name") {
      std::u16string withFormat = text;
      withFormat.insert(7, u" format=\"text\"");
      roundTrip(VobDataDefDomain::getInstance(), withFormat);
      continue;
    }
    const std::string written = roundTrip(VobDataDefDomain::getInstance(), text);
    EXPECT_FALSE(written.empty());
  }
}

TEST_F(RdfWriterTest, MapsLibrariesEntitiesAndSchemasReadBackEqual) {
  roundTrip(VobMapDefDomain::getInstance(), fixtures::kMap);
  roundTrip(VobFuncLibDefDomain::getInstance(), fixtures::kLibrary);
  roundTrip(VobXmlEntityDomain::getInstance(), fixtures::kEntity);
  roundTrip(VobXmlSchemaDomain::getInstance(), fixtures::schemaDefinition(u"urn:x"));
}

TEST_F(RdfWriterTest, UserMapWithTwoActions) {
  const loader_test::Loaded map = loadText(
      VobMapDefDomain::getInstance(),
      u"<Map type=\"user\" target=\":a:Out\" source=\":a:In\"><actions><action>x = 1</action>"
      u"<action>y = 2</action></actions></Map>");
  ASSERT_EQ(map.code, 0u) << map.text;
  const Written written = write(*map.object);
  EXPECT_EQ(written.text,
            "<Map source=\":a:In\" target=\":a:Out\" type=\"user\"><actions><action>x = 1</action>"
            "<action>y = 2</action></actions></Map>");
  EXPECT_FALSE(written.stanza->hasAttrValue("mdrtype"));
  EXPECT_EQ(written.stanza->getAttrValue("usermap", false), u"yes");
  EXPECT_FALSE(written.stanza->getAttrValue("mapdesc", false).empty());
}

TEST_F(RdfWriterTest, OlderVersionsGetCompatver) {
  const std::pair<const char*, const char16_t*> cases[] = {
      {"310", u"310"}, {"320", u""}, {"330", u""}};
  for (const auto& [version, compat] : cases) {
    const loader_test::Loaded loaded =
        loadText(VobDataDefDomain::getInstance(), u"<String/>", version);
    ASSERT_EQ(loaded.code, 0u) << loaded.text;
    const Written written = write(*loaded.object);
    EXPECT_EQ(written.stanza->getAttrValue("compatver", false), compat) << version;
    EXPECT_EQ(written.stanza->getAttrValue("mdrtype", false), u"String");
  }
}

// The property names of a resource in order; the RDF type as "@" and its name.
std::string names(const RdfResource& resource) {
  std::string out;
  for (const RdfProperty* property : resource.properties()) {
    if (!out.empty()) out += ' ';
    if (property->type() == RdfSyntax::getId(RdfSyntax::TYPE))
      out += "@" + vobToLdapString(property->value()->toIdRef()->value().name());
    else
      out += vobToLdapString(property->type().name());
  }
  return out;
}

const VobDataDef& dataDef(const loader_test::Loaded& loaded) {
  return static_cast<const VobDataDef&>(*loaded.object->getPeer());
}

TEST_F(RdfWriterTest, PropertiesInTheirOrder) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"<Group codepage=\"ibm-037\" suffix=\"S\" alignment=\"4\" tag=\"T\" escape=\"E\" "
       u"byteOrder=\"bigEndian\" type=\"delimited\" order=\"unordered\"><items><item "
       u"definition=\":a:x\"/></items><delimiter value=\";\" position=\"after\"/></Group>",
       "order type delimiter tag alignment suffix escape byteOrder codepage items @Group"},
      {u"<String defaultValue=\"d\" pad=\"x\" justify=\"right\" codepage=\"native\" "
       u"width=\"4\" format=\"text\"><restriction><value>A</value></restriction>"
       u"<prefix type=\"length\" length=\"2\"/></String>",
       "format width codepage justify pad restriction defaultValue prefix @String"},
      {u"<Number decimalPointLocation=\"-2\" numberOfDigits=\"5\" blankWhenZero=\"yes\" "
       u"signPosition=\"leading\" presentation=\"zonedDecimal\" format=\"text\"/>",
       "format presentation signPosition blankWhenZero numberOfDigits decimalPointLocation "
       "@Number"},
      {u"<XmlDocument namespaceUri=\"urn:m\" namespacePrefix=\"m\" handleNamespaces=\"yes\" "
       u"docName=\"Memo\" dtdType=\"dtd\" validate=\"input\"/>",
       "dtdType validate docName handleNamespaces namespacePrefix namespaceUri @XmlDocument"}};
  for (const auto& [in, order] : cases) {
    const loader_test::Loaded loaded = loadText(VobDataDefDomain::getInstance(), in);
    ASSERT_EQ(loaded.code, 0u) << loaded.text;
    EXPECT_EQ(names(*VobMfRdfWriter().makeDataDef(&dataDef(loaded))), order);
  }
}

TEST_F(RdfWriterTest, SharedValues) {
  const VobMfRdfWriter writer;
  const std::pair<VobRange, const char*> ranges[] = {{VobRange(1, 1), "1"},
                                                     {VobRange(0, VobRange::kUnbounded), "min"},
                                                     {VobRange(2, 5), "min max"},
                                                     {VobRange(-1, -1), "-1"}};
  for (const auto& [range, expected] : ranges) {
    const VobMfRdfWriter::Value value = writer.makeRange(range);
    EXPECT_EQ(value->isLiteral() ? vobToLdapString(value->toLiteral()->value())
                                 : names(*value->toResource()),
              expected);
  }
  VobRestriction restriction;
  EXPECT_EQ(writer.makeRestriction(restriction), nullptr);
  restriction.addValue(u"A");
  restriction.addValue(u"B");
  restriction.addPredicate(u"P");
  EXPECT_EQ(names(*writer.makeRestriction(restriction)), "value value predicate");
  EXPECT_EQ(
      vobToLdapString(writer.makeSyntaxObject(VobSyntaxObjectImpl(VobSyntaxObjectScope::CHARACTER))
                          ->toLiteral()
                          ->value()),
      "");
  EXPECT_EQ(
      names(*writer.makeSyntaxObject(VobSyntaxObjectImpl(u"1B", VobSyntaxObjectScope::BINARY))
                 ->toResource()),
      "type value");
  try {
    writer.makeSyntaxObject(VobSyntaxObjectImpl(VobSyntaxObjectScope::NONE));
    FAIL() << "a syntax object of no kind written";
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_INTERNAL_ERROR);
  }
}

TEST_F(RdfWriterTest, UnsetPropertiesAreNotWritten) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"<String justify=\"left\" pad=\"x\"/>", "<String/>"},
      {u"<Binary format=\"binary\"/>", "<Binary format=\"binary\"/>"},
      {u"<XmlDocument/>", "<XmlDocument/>"},
      {u"<Number format=\"text\" presentation=\"zonedDecimal\" numberOfDigits=\"3\"/>",
       "<Number format=\"text\" numberOfDigits=\"3\" presentation=\"zonedDecimal\"/>"},
      {u"<Variant/>", "<Variant/>"}};
  for (const auto& [in, out] : cases) {
    const loader_test::Loaded loaded = loadText(VobDataDefDomain::getInstance(), in);
    ASSERT_EQ(loaded.code, 0u) << loaded.text << vobToLdapString(in);
    EXPECT_EQ(write(*loaded.object).text, out) << vobToLdapString(in);
  }
}

TEST_F(RdfWriterTest, ValueTypesOnePropertyPerBit) {
  const loader_test::Loaded library = loadText(
      VobFuncLibDefDomain::getInstance(),
      u"<FunctionLibrary><function name=\"f\" argCount=\"2\"><resultType>string</resultType>"
      u"<resultType>scalar</resultType></function><function name=\"g\" resultType=\"any\">"
      u"<argCount min=\"1\"/></function></FunctionLibrary>");
  ASSERT_EQ(library.code, 0u) << library.text;
  const Written written = write(*library.object);
  EXPECT_EQ(written.text,
            "<FunctionLibrary><function argCount=\"2\" name=\"f\"><resultType>string</resultType>"
            "<resultType>scalar</resultType></function><function name=\"g\" resultType=\"any\">"
            "<argCount min=\"1\"/></function></FunctionLibrary>");
  EXPECT_EQ(written.stanza->getAttrValue("mdrtype", false), u"FunctionLibrary");
}

TEST_F(RdfWriterTest, XmlStanzaAttributes) {
  const loader_test::Loaded schema =
      loadText(VobXmlSchemaDomain::getInstance(), fixtures::schemaDefinition(u"urn:t"));
  ASSERT_EQ(schema.code, 0u) << schema.text;
  const Written written = write(*schema.object);
  EXPECT_EQ(written.stanza->getAttrValue("mdrtype", false), u"XmlSchema");
  EXPECT_EQ(written.stanza->getAttrValue("namespaceuri", false), u"urn:t");
  const loader_test::Loaded doc = loadText(VobDataDefDomain::getInstance(),
                                           u"<XmlDocument docName=\"Memo\" namespaceUri=\"urn:m\" "
                                           u"handleNamespaces=\"yes\"/>");
  ASSERT_EQ(doc.code, 0u) << doc.text;
  const Written docStanza = write(*doc.object);
  EXPECT_EQ(docStanza.stanza->getAttrValue("mdrtype", false), u"XmlDocument");
  EXPECT_EQ(docStanza.stanza->getAttrValue("docname", false), u"Memo");
  EXPECT_EQ(docStanza.stanza->getAttrValue("handlenamespaces", false), u"yes");
}

}  // namespace
