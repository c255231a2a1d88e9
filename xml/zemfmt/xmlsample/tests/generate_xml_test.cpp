// Sample documents of stored XML document definitions (DTD, XML Schema,
// none), written whole, and the sample message of a definition's container
// filled by the sample record generator.
#include "zemfmt/generate_xml.h"

#include <gtest/gtest.h>

#include <string>

#include "dtd/tests/stored_xml_doc_def.h"
#include "rawxml/tests/round_trip.h"
#include "vobdom/dom_helpers.h"
#include "vobmf/def_domains.h"
#include "vobutil/error.h"
#include "xmldoc/tests/xml_test_formats.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/gen_filler.h"
#include "zemfmt/xml_mdr_io.h"

namespace {

class GenerateXmlTest : public zem_test::XmlFormatsTest {
 protected:
  static const VobXmlDocDef& def(const char16_t* name) { return zem_test::storedXmlDocDef(name); }
  // The sample written by its definition (which validates what it can).
  static std::string sample(const char16_t* name) {
    // Xerces has to be initialized before a document can be created.
    zemDomInit();
    xercesc::DOMDocument* doc = zemCreateDoc(u"old");
    std::string text;
    try {
      zemGenerateXml(def(name), doc);
      ZemDataBuffer out;
      zemWriteNodeImpl(def(name), doc, out, 0, nullptr);
      // Copied by length, so the buffer need not end in a null character.
      text.assign(out.getBuffer(), out.getDataLen());
    } catch (const VobError& error) {
      // The error's message takes the place of the sample. The searches in the tests then fail and
      // print it, so the cause shows up in the test output.
      text = error.getErrorMessage();
    }
    // Runs after success and after a VobError alike, since the caller has to release a Xerces
    // document.
    doc->release();
    return text;
  }
};

TEST_F(GenerateXmlTest, ADtdDefinitionsSampleIsValid) {
  const std::string text = sample(u"memo");
  // Sample text is the element's name between double underscores. Searching for a part leaves open
  // what is written around the document element.
  EXPECT_NE(text.find("<memo lang=\"en\"><to>__to__</to><body>__body__</body></memo>"),
            std::string::npos)
      << text;
  // The definition validates its input: the sample reads back.
  EXPECT_NO_THROW(zemParseDocImpl(&def(u"memo"), text.data(), static_cast<uint32_t>(text.size()), 0,
                                  nullptr, nullptr, nullptr, nullptr, nullptr)
                      ->release());
}

TEST_F(GenerateXmlTest, AnXmlSchemaDefinitionsSampleIsValid) {
  // The schema sample has a number, 1, as the content of n, where the DTD sample has text made
  // from the name.
  const std::string text = sample(u"inv");
  EXPECT_NE(text.find("<p0:inv xmlns:p0=\"urn:inv\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                      "xsi:schemaLocation=\"urn:inv urn:inv.xsd\"><p0:n>1</p0:n></p0:inv>"),
            std::string::npos)
      << text;
  // The parsed document is released at once: only the absence of an exception matters.
  EXPECT_NO_THROW(zemParseDocImpl(&def(u"inv"), text.data(), static_cast<uint32_t>(text.size()), 0,
                                  nullptr, nullptr, nullptr, nullptr, nullptr)
                      ->release());
}

TEST_F(GenerateXmlTest, ASampleMessageOfADefinitionComesOutWhole) {
  ZemDcObjectRef doc = zem_test::createByName(u"memo");
  // An assertion that ends the test, because the reference is used right below.
  ASSERT_TRUE(doc);
  uint32_t counter = 1;
  ZemGenFiller filler(ZemDcRef<ZemDcField>(static_cast<ZemDcField*>(doc->cast(ZEMDC_FIELD))),
                      counter);
  def(u"memo").accept(filler);
  const std::string text = zem_test::writtenXml(doc);
  // The pieces are searched one by one, so neither their order nor what stands between them is
  // checked here.
  EXPECT_NE(text.find("<memo lang=\"en\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<to>__to__</to>"), std::string::npos) << text;
  EXPECT_NE(text.find("<body>__body__</body>"), std::string::npos) << text;
  EXPECT_NE(text.find("</memo>"), std::string::npos) << text;
}

}  // namespace
