/*
 * Checks that reordering, once switched off, reports success and leaves the written document
 * identical to its input.
 */
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <string>

#include "../../parser/tests/parse_support.h"
#include "../../schema/tests/grammar_schema.h"
#include "zemdom/elem_ordering.h"
#include "zemdom/node_writer.h"

namespace {

// Runs with ZEM_DO_XML_REORDERING=off.
TEST(ZemXmlElemOrdering, SwitchedOffLeavesTheDocumentAlone) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd,
                       R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>
    <xs:element name='seq'><xs:complexType><xs:sequence>
      <xs:element name='a' type='xs:string'/><xs:element name='b' type='xs:string'/>
    </xs:sequence></xs:complexType></xs:element></xs:schema>)");
  // The first document would otherwise be reordered, and the second would be rejected because c is
  // not declared in seq. Together they show that neither the search nor the content check takes
  // effect.
  for (const std::string xml : {"<seq><b/><a/></seq>", "<seq><c/></seq>"}) {
    DocPtr doc = parseText(xml, 0x10);
    VobRc rc;
    ZemXmlElemOrdering::reorder(rc, doc->getDocumentElement(),
                                ZemSchElementDecl::create(&schema, *schema.parserElement(u"seq")),
                                &schema);
    EXPECT_EQ(rc.getRc(), 0);
    ZemDataBuffer buffer;
    zemWriteNodeImpl(doc.get(), buffer, 0, nullptr);
    // The buffer is read by its length, so no terminator is needed.
    EXPECT_EQ(std::string(buffer.getBuffer(), buffer.getDataLen()), xml);
  }
}

}  // namespace
