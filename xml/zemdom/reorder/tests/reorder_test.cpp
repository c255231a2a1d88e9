/*
 * Runs whole documents through the reordering and compares the return code, the message and the
 * document written afterwards. One helper does the parsing, reordering and writing, and the tests
 * feed it tables of inputs that can be ordered, inputs that cannot, and one very long element.
 */
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <cstdlib>
#include <string>

#include "../../parser/tests/parse_support.h"
#include "../../schema/tests/grammar_schema.h"
#include "zemdom/elem_ordering.h"
#include "zemdom/node_writer.h"
#include "zemutil/return_codes.h"

namespace {

// The root elements are independent of each other. rep has an unbounded a before b, and outer
// nests a repeated inner so that recursion and paths can be tested.
const std::string kXsd = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>
  <xs:element name='seq'><xs:complexType><xs:sequence>
    <xs:element name='a' type='xs:string'/><xs:element name='b' type='xs:string'/><xs:element name='c' type='xs:string'/>
  </xs:sequence></xs:complexType></xs:element>
  <xs:element name='rep'><xs:complexType><xs:sequence>
    <xs:element name='a' type='xs:string' minOccurs='0' maxOccurs='unbounded'/><xs:element name='b' type='xs:string'/>
  </xs:sequence></xs:complexType></xs:element>
  <xs:element name='outer'><xs:complexType><xs:sequence>
    <xs:element name='x' type='xs:string'/>
    <xs:element name='inner' maxOccurs='3'><xs:complexType><xs:sequence>
      <xs:element name='a' type='xs:string'/><xs:element name='b' type='xs:string'/>
    </xs:sequence></xs:complexType></xs:element>
  </xs:sequence></xs:complexType></xs:element>
  <xs:element name='pair'><xs:complexType><xs:sequence>
    <xs:element name='a' type='xs:string'/><xs:element name='b' type='xs:string'/>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>)";

struct Result {
  int32_t rc;
  std::string message;
  std::string written;
};

// The declaration is chosen by the root's local name, so the input must start with an element
// declared in kXsd. The document is written even after an error, and a null message becomes an
// empty string.
Result reorder(const std::string& xml) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd, kXsd);
  EXPECT_TRUE(schema.grammar());
  DocPtr doc = parseText(xml, 0x10);
  xercesc::DOMElement* root = doc->getDocumentElement();
  ZemSchElementDecl* decl =
      ZemSchElementDecl::create(&schema, *schema.parserElement(root->getLocalName()));
  VobRc rc;
  ZemXmlElemOrdering::reorder(rc, root, decl, &schema);
  ZemDataBuffer buffer;
  zemWriteNodeImpl(doc.get(), buffer, 0, nullptr);
  return {rc.getRc(), rc.getMsg() ? rc.getMsg() : "",
          std::string(buffer.getBuffer(), buffer.getDataLen())};
}

struct Case {
  const char* in;
  const char* out;
};

// Besides the order itself, the cases fix what moves together: the comment after c and the text
// after b travel with those elements. The two a of rep keep their order, and in outer the children
// of inner are sorted as well.
TEST(ZemXmlElemOrdering, PutsChildrenIntoSchemaOrder) {
  const Case cases[] = {
      {"<seq><c>3</c><!--after c--><a>1</a><b>2</b></seq>",
       "<seq><a>1</a><b>2</b><c>3</c><!--after c--></seq>"},
      {"<rep><a>1</a><b/><a>2</a></rep>", "<rep><a>1</a><a>2</a><b/></rep>"},
      {"<seq><a/><b/><c/></seq>", "<seq><a/><b/><c/></seq>"},
      {"<outer><inner><b/><a/></inner><x/><inner><a/><b/></inner></outer>",
       "<outer><x/><inner><a/><b/></inner><inner><a/><b/></inner></outer>"},
      {"<pair><b/>t<a/></pair>", "<pair><a/><b/>t</pair>"},
  };
  for (const Case& c : cases) {
    const Result result = reorder(c.in);
    EXPECT_EQ(result.rc, 0) << c.in << ": " << result.message;
    EXPECT_EQ(result.written, c.out);
  }
}

struct FailCase {
  const char* in;
  const char* message;
};

// Messages are compared in full, so a change to their wording or to the form of the path must be
// repeated here. The index in a path counts from zero: the second inner is inner[1], while the
// first has no index.
TEST(ZemXmlElemOrdering, ReportsContentThatCannotFit) {
  const FailCase cases[] = {
      {"<seq><a/><b/></seq>", "Content of element does not correspond to schema. Path: seq"},
      {"<seq><a/><b/><c/><d/></seq>",
       "Content of element does not correspond to schema. Wrong element 'd'. Path: seq"},
      {"<outer><x/><inner nil='yes'>text</inner></outer>",
       "'nil' attribute is specified, but element is not empty. Path: outer.inner"},
      {"<outer><x/><inner><a/><b/></inner><inner nil='no'/></outer>",
       "Wrong 'nil' attribute value: 'no'. 'yes' is compenent. Path: outer.inner[1]"},
      {"<outer><x/><inner><a/></inner></outer>",
       "Content of element does not correspond to schema. Path: outer.inner"},
  };
  for (const FailCase& c : cases) {
    const Result result = reorder(c.in);
    EXPECT_EQ(result.rc, ZEMRC_FORMAT_ERROR) << c.in;
    EXPECT_EQ(result.message, c.message);
  }
}

// nil='yes' lifts the requirement for a and b, which an empty inner would otherwise fail.
TEST(ZemXmlElemOrdering, NilYesWithoutContentIsAccepted) {
  const Result result = reorder("<outer><x/><inner nil='yes'/></outer>");
  EXPECT_EQ(result.rc, 0) << result.message;
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A table of a record gives an element as many children as it has rows.
TEST(ZemXmlElemOrdering, ChildrenInOrderPassHoweverManyTheyAre) {
  // 20000 rows are twice kMaxIterations, so this passes only because children already in order are
  // accepted before the search starts counting.
  const std::string rows = repeated("<a>1</a>", 20000);
  const std::string inOrder = "<rep>" + rows + "<b/></rep>";
  const Result result = reorder(inOrder);
  EXPECT_EQ(result.rc, 0) << result.message;
  EXPECT_EQ(result.written, inOrder);
  // The search for another order keeps its bound.
  const Result searched = reorder("<rep><b/>" + rows + "</rep>");
  // A valid order exists, but with b in front the search must place the rows one by one at an
  // iteration each. It gives up at 10000, when half of them are placed.
  EXPECT_EQ(searched.rc, ZEMRC_FORMAT_ERROR);
  EXPECT_EQ(searched.message,
            "Content of element does not correspond to schema or schema is too complex. Path: rep");
}

}  // namespace
