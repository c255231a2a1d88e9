/*
 * Captures standard output around one reordering and checks that both automaton tables and the
 * iteration count appear in it. The capture must start before the call and is ended by fetching
 * the text.
 */
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <string>

#include "../../parser/tests/parse_support.h"
#include "../../schema/tests/grammar_schema.h"
#include "zemdom/elem_ordering.h"

namespace {

// Runs with ZEM_DFA_DEBUG=true.
TEST(ZemXmlElemOrdering, DebugPrintsTheAutomataAndTheSearchEffort) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd,
                       R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>
    <xs:element name='seq'><xs:complexType><xs:sequence>
      <xs:element name='a' type='xs:string'/><xs:element name='b' type='xs:string'/>
    </xs:sequence></xs:complexType></xs:element></xs:schema>)");
  // b stands before a, so the children fail the pass in document order and the search itself has
  // to run.
  DocPtr doc = parseText("<seq><b/><a/></seq>", 0x10);
  VobRc rc;
  testing::internal::CaptureStdout();
  ZemXmlElemOrdering::reorder(rc, doc->getDocumentElement(),
                              ZemSchElementDecl::create(&schema, *schema.parserElement(u"seq")),
                              &schema);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc.getRc(), 0);
  EXPECT_NE(printed.find("\n Initial DFA:\n"), std::string::npos);
  EXPECT_NE(printed.find("\n Optimized DFA:\n"), std::string::npos);
  // Placing a and then b takes two iterations, but only the label is checked, so the test does not
  // depend on the count.
  EXPECT_NE(printed.find("\nIterations: "), std::string::npos);
  EXPECT_NE(printed.find("fin  | "), std::string::npos);
}

}  // namespace
