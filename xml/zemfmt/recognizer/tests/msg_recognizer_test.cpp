// The recogniser over stored definitions: XML document definitions found by
// root name and namespace, record formats by an unprefixed root, and
// messages that are not XML told as such without an exception.
#include "zemfmt/msg_recognizer.h"

#include <gtest/gtest.h>

#include <string>

#include "xmldoc/tests/xml_test_formats.h"

namespace {

class MsgRecognizerTest : public zem_test::XmlFormatsTest {
 protected:
  static ZemMsgRecognizer recognize(const std::string& message) {
    ZemMsgRecognizer recognizer;
    recognizer.recognize(message.data(), static_cast<uint32_t>(message.size()));
    return recognizer;
  }
};

struct Case {
  const char* message;
  ZemMsgRecognizer::RecState state;
  const char* found;  // printed identifier, or null
};

TEST_F(MsgRecognizerTest, RootsFindTheirDefinitions) {
  const Case cases[] = {
      {"<order><x/></order>", ZemMsgRecognizer::REC_FOUND, ":xs:order"},
      {"<?xml version=\"1.0\"?>\n<!-- c --><order/>", ZemMsgRecognizer::REC_FOUND, ":xs:order"},
      // A prefixed root matches by its namespace URI, whatever the prefix.
      {"<q:po xmlns:q=\"urn:po\"/>", ZemMsgRecognizer::REC_FOUND, ":xs:porder"},
      {"<po xmlns=\"urn:po\"/>", ZemMsgRecognizer::REC_FOUND, ":xs:porder"},
      // A prefixed root with no definition for its URI has no raw fallback.
      {"<q:ROOTREC xmlns:q=\"urn:other\"/>", ZemMsgRecognizer::REC_NO_DEFINITION, nullptr},
      {"<q:po xmlns:q=\"urn:other\"/>", ZemMsgRecognizer::REC_NO_DEFINITION, nullptr},
      // An unprefixed root falls back to the record format of its name.
      {"<ROOTREC/>", ZemMsgRecognizer::REC_FOUND, ":xs:ROOTREC"},
      {"<unknown/>", ZemMsgRecognizer::REC_NO_DEFINITION, nullptr},
      // Names no identifier can hold are simply not found.
      {"<a.b-c/>", ZemMsgRecognizer::REC_NO_DEFINITION, nullptr},
      // An unbound prefix is read by its raw name in the second scan.
      {"<z:order/>", ZemMsgRecognizer::REC_NO_DEFINITION, nullptr},
      {"<?xml version=\"1.0\"?>", ZemMsgRecognizer::REC_NO_ROOT, nullptr},
      {"ORD 0042 fixed record", ZemMsgRecognizer::REC_NOT_XML, nullptr},
      {"", ZemMsgRecognizer::REC_NOT_XML, nullptr},
      {"   ", ZemMsgRecognizer::REC_NOT_XML, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ZemMsgRecognizer recognizer;
    ASSERT_NO_THROW(recognizer.recognize(c.message, static_cast<uint32_t>(strlen(c.message))));
    EXPECT_EQ(recognizer.getState(), c.state);
    if (c.found) {
      EXPECT_EQ(recognizer.getDataDefId().print(), c.found);
    }
  }
}

TEST_F(MsgRecognizerTest, NamespaceUrisOfFilterCharactersAreOnlyCompared) {
  // The URI never reaches a directory filter unescaped: such a URI matches
  // no definition and raises nothing.
  for (const char* uri : {"*", "urn:po)(docname=*", "\\2a", "urn:po&quot;&amp;"}) {
    const std::string message = std::string("<q:po xmlns:q=\"") + uri + "\"/>";
    SCOPED_TRACE(message);
    EXPECT_EQ(recognize(message).getState(), ZemMsgRecognizer::REC_NO_DEFINITION);
  }
}

TEST_F(MsgRecognizerTest, CheckOnlyTellsXmlFromRecords) {
  EXPECT_TRUE(ZemMsgRecognizer::isXmlDocument("<?xml version=\"1.0\"?>", 21));
  EXPECT_TRUE(ZemMsgRecognizer::isXmlDocument("<a/>", 4));
  EXPECT_TRUE(ZemMsgRecognizer::isXmlDocument("<!DOCTYPE a>", 12));
  EXPECT_FALSE(ZemMsgRecognizer::isXmlDocument("0042ORD", 7));
  EXPECT_FALSE(ZemMsgRecognizer::isXmlDocument("", 0));
}

TEST_F(MsgRecognizerTest, ExternalDoctypesAndEntitiesAreNeverRead) {
  // Were the external subset read, its entity would make the root unknown.
  const std::string dtd = testing::TempDir() + "/zem_recognizer.dtd";
  FILE* file = fopen(dtd.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fputs("<!ENTITY % bad \"<!ELEMENT\"> %bad;", file);
  fclose(file);
  const std::string message = "<!DOCTYPE order SYSTEM \"file://" + dtd +
                              "\" [<!ENTITY % p SYSTEM \"http://127.0.0.1:1/x\"> %p;]><order/>";
  EXPECT_EQ(recognize(message).getState(), ZemMsgRecognizer::REC_FOUND);
  std::remove(dtd.c_str());
}

TEST_F(MsgRecognizerTest, NestedEntitiesInTheRootsAttributesEndTheScan) {
  const std::string message = zem_test::nestedEntities("order", "<order a=\"&l10;\"/>");
  // The declaration was seen; the root is not reached.
  EXPECT_EQ(recognize(message).getState(), ZemMsgRecognizer::REC_NO_ROOT);
}

TEST_F(MsgRecognizerTest, GenericXmlTexts) {
  EXPECT_EQ(zemCrtGenericXml(nullptr), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><noname/>");
  EXPECT_EQ(zemCrtGenericXml("r", "<!ELEMENT r EMPTY>"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><!DOCTYPE r [<!ELEMENT r EMPTY>]><r/>");
  EXPECT_EQ(zemCrtGenericXml("", nullptr), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><noname/>");
}

}  // namespace
