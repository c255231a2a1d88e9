// The RDF/XML writer: its text, and what the reader makes of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vobcore/rdf/binary.h"
#include "vobcore/rdf/parser.h"
#include "vobcore/rdf/writer.h"
#include "vobdom/xml_parser.h"
#include "vobutil/error.h"

namespace {

struct WriterDocRelease {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};
using WriterDocPtr = std::unique_ptr<xercesc::DOMDocument, WriterDocRelease>;

const std::u16string kSchema = u"S";
RdfId id(const char16_t* name) { return RdfId(name, kSchema); }

RdfResource* typed(const char16_t* type) {
  auto* resource = new RdfResource;
  resource->addProperty(RdfSyntax::getId(RdfSyntax::TYPE), new RdfIdRef(id(type)));
  return resource;
}

RdfResource* withLiterals(RdfResource* resource,
                          std::initializer_list<std::pair<const char16_t*, std::u16string>> rows) {
  for (const auto& [name, value] : rows) resource->addProperty(id(name), new RdfLiteral(value));
  return resource;
}

std::string write(const RdfResource& resource) {
  WriterDocPtr doc(RdfWriter::createDocument(&resource));
  return RdfWriter::makeDefinition(doc.get());
}

std::unique_ptr<Rdf> readWritten(const std::string& xml) {
  WriterDocPtr doc(vobParseDoc(xml.data(), static_cast<uint32_t>(xml.size()), 0x0A, nullptr));
  RdfParserContext context;
  context.addDefaultSchema(kSchema);
  return std::unique_ptr<Rdf>(RdfParser().parseRdf(doc.get(), context, u""));
}

bool equal(const RdfValue* a, const RdfValue* b);

bool equal(const RdfResource& a, const RdfResource& b) {
  if (a.properties().size() != b.properties().size()) return false;
  for (size_t i = 0; i < a.properties().size(); ++i) {
    const RdfProperty& pa = *a.properties()[i];
    const RdfProperty& pb = *b.properties()[i];
    if (pa.type() != pb.type() || !equal(pa.value(), pb.value())) return false;
  }
  return true;
}

bool equal(const RdfValue* a, const RdfValue* b) {
  if (a->valueType() != b->valueType()) return false;
  if (a->isLiteral()) return a->toLiteral()->value() == b->toLiteral()->value();
  if (a->isIdRef()) return a->toIdRef()->value() == b->toIdRef()->value();
  return equal(*a->toResource(), *b->toResource());
}

void expectRoundTrip(const RdfResource& resource) {
  const std::string text = write(resource);
  std::unique_ptr<Rdf> back = readWritten(text);
  ASSERT_EQ(back->resources().size(), 1u) << text;
  EXPECT_TRUE(equal(resource, *back->resources()[0])) << text;
}

TEST(RdfWriter, GroupText) {
  std::unique_ptr<RdfResource> group(withLiterals(typed(u"Group"), {{u"name", u"g"}}));
  group->addProperty(id(u"item"), withLiterals(new RdfResource, {{u"a", u"1"}}));
  group->addProperty(id(u"item"), withLiterals(new RdfResource, {{u"a", u"2"}, {u"b", u"x"}}));
  group->addProperty(id(u"inner"), withLiterals(typed(u"Leaf"), {{u"v", u"\u00e9\n"}}));
  group->addProperty(id(u"list"), new RdfLiteral(u"first"));
  group->addProperty(id(u"list"), new RdfLiteral(u"second"));
  group->addProperty(id(u"ref"), new RdfIdRef(id(u"elsewhere")));
  EXPECT_EQ(write(*group),
            "<Group name=\"g\"><item a=\"1\"/><item a=\"2\" b=\"x\"/>"
            "<inner rdf:parseType=\"Inline\"><Leaf v=\"&#xE9;&#10;\"/></inner>"
            "<list>first</list><list>second</list></Group>");
}

TEST(RdfWriter, EdgeCasesOfTheForm) {
  std::unique_ptr<RdfResource> untyped(withLiterals(new RdfResource, {{u"a", u"1"}}));
  try {
    write(*untyped);
    ADD_FAILURE() << "no error";
  } catch (const VobErrorFull& error) {
    EXPECT_STREQ(error.what(), "Null pointer assignment: rdfTypeIndex >=0");
  }
  // One p in each of two schemas: both unique, the later value wins.
  std::unique_ptr<RdfResource> twoSchemas(typed(u"T"));
  twoSchemas->addProperty(RdfId(u"p", u"S1"), new RdfLiteral(u"one"));
  twoSchemas->addProperty(RdfId(u"p", u"S2"), new RdfLiteral(u"two"));
  twoSchemas->addProperty(id(u"empty"), typed(u"E"));
  EXPECT_EQ(write(*twoSchemas), "<T p=\"two\"><empty rdf:parseType=\"Inline\"><E/></empty></T>");
}

TEST(RdfWriter, LiteralsSurviveAWriteAndARead) {
  const std::u16string texts[] = {u"tab\there",         u"cr\rlf\n",       u" blank-edged ",
                                  u"\U0001F600 wide",   u"quote\" & <lt>", u"",
                                  u"\uFFFD\uE000\uD7FF"};
  std::unique_ptr<RdfResource> resource(typed(u"T"));
  for (const std::u16string& text : texts) {
    resource->addProperty(id(u"single"), new RdfLiteral(text));
    resource->addProperty(id(u"repeated"), new RdfLiteral(text));
    resource->addProperty(id(u"repeated"), new RdfLiteral(text));
    expectRoundTrip(*resource);
    resource.reset(typed(u"T"));
  }
  resource->addProperty(id(u"wide"), new RdfLiteral(u"\U0001F600"));
  EXPECT_EQ(write(*resource), "<T wide=\"&#x1F600;\"/>");
}

// What XML cannot carry at all is refused when written, as an attribute
// and as element text, rather than stored and refused by every later read.
TEST(RdfWriter, CharactersXmlCannotCarryAreRefusedWhenWritten) {
  const std::pair<std::u16string, const char*> cases[] = {
      {u"a\u0001b", "Invalid character 0x1 at pos 1."},
      {u"a\uFFFE", "Invalid character 0xFFFE at pos 1."},
      {u"\uFFFF", "Invalid character 0xFFFF at pos 0."},
      {std::u16string(u"x") + char16_t(0xD800), "Low surrogate expected at pos: 2."},
      {std::u16string(1, char16_t(0xDC00)) + u"y", "Invalid character 0xDC00 at pos 0."},
  };
  for (const auto& [text, reason] : cases) {
    for (int copies : {1, 2}) {
      std::unique_ptr<RdfResource> resource(typed(u"T"));
      for (int i = 0; i < copies; ++i) resource->addProperty(id(u"v"), new RdfLiteral(text));
      try {
        write(*resource);
        ADD_FAILURE() << "no error for " << reason;
      } catch (const VobErrorFull& error) {
        EXPECT_EQ(error.getReturnCode(), VOBRC_INVALID_VALUE);
        EXPECT_EQ(
            std::string(error.what()),
            std::string("The value of \"v\" holds a character that XML cannot carry: ") + reason);
      }
    }
  }
}

// A name the reader would take apart at a ':' or skip as a namespace
// declaration is refused, as a type, an attribute, a child element and a
// nested resource's element.
TEST(RdfWriter, NamesThatWouldNotReadBackAreRefused) {
  const std::pair<std::u16string, const char*> cases[] = {
      {u"x:y", "it holds a ':'"},
      {u"xml:space", "it holds a ':'"},
      {u"rdf:about", "it holds a ':'"},
      {u":p", "it holds a ':'"},
      {u"xmlns", "it begins with \"xmlns\""},
      {u"xmlnsX", "it begins with \"xmlns\""},
  };
  for (const auto& [name, reason] : cases) {
    const std::string expected = "The name \"" + std::string(name.begin(), name.end()) +
                                 "\" would not be read back from the definition: " + reason;
    std::unique_ptr<RdfResource> asType(typed(name.c_str()));
    std::unique_ptr<RdfResource> asNestedType(typed(u"T"));
    asNestedType->addProperty(id(u"inner"), typed(name.c_str()));
    std::unique_ptr<RdfResource> asAttribute(withLiterals(typed(u"T"), {{name.c_str(), u"v"}}));
    std::unique_ptr<RdfResource> asElements(
        withLiterals(typed(u"T"), {{name.c_str(), u"v"}, {name.c_str(), u"w"}}));
    std::unique_ptr<RdfResource> asNested(typed(u"T"));
    asNested->addProperty(id(name.c_str()), withLiterals(new RdfResource, {{u"a", u"1"}}));
    for (const RdfResource* resource :
         {asType.get(), asNestedType.get(), asAttribute.get(), asElements.get(), asNested.get()}) {
      try {
        write(*resource);
        ADD_FAILURE() << "no error for " << expected;
      } catch (const VobErrorFull& error) {
        EXPECT_EQ(error.getReturnCode(), VOBRC_INVALID_VALUE);
        EXPECT_EQ(std::string(error.what()), expected);
      }
    }
  }
  // Names that merely contain "xmlns" or begin with "xml" are kept.
  std::unique_ptr<RdfResource> kept(
      withLiterals(typed(u"xmlType"), {{u"axmlns", u"1"}, {u"xmlnX", u"2"}}));
  EXPECT_EQ(write(*kept), "<xmlType axmlns=\"1\" xmlnX=\"2\"/>");
  expectRoundTrip(*kept);
}

TEST(RdfWriter, NestedResourcesRoundTrip) {
  std::unique_ptr<RdfResource> resource(withLiterals(typed(u"Group"), {{u"name", u"n"}}));
  resource->addProperty(id(u"item"), withLiterals(new RdfResource, {{u"x", u" a "}}));
  resource->addProperty(id(u"inline"), withLiterals(typed(u"Leaf"), {{u"v", u"1"}}));
  expectRoundTrip(*resource);
}

// Past the reader's own bound the reader refuses; past the XML parser's,
// the parser does before the reader sees the text.
TEST(RdfReader, NestingDepthIsLimited) {
  struct Case {
    int depth;
    uint32_t code;
  };
  for (const Case& c :
       {Case{2 * RdfParser::kMaxDepth, VOBRC_RDFPARSER_ERROR},
        Case{int{VobXmlParser::kMaxElementDepth}, VOBRC_DOM_INVALID_XML_DOCUMENT}}) {
    std::string deep = "<T>";
    for (int i = 0; i < c.depth; ++i) deep += "<p>";
    for (int i = 0; i < c.depth; ++i) deep += "</p>";
    deep += "</T>";
    try {
      readWritten(deep);
      ADD_FAILURE() << c.depth << ": no error";
    } catch (const VobErrorFull& error) {
      EXPECT_EQ(error.getReturnCode(), c.code) << c.depth;
    }
  }
}

TEST(RdfReader, BinaryNestingDepthIsLimited) {
  RdfResource* inner = withLiterals(new RdfResource, {{u"x", u"1"}});
  for (int i = 0; i < RdfParser::kMaxDepth + 10; ++i) {
    auto* outer = new RdfResource;
    outer->addProperty(id(u"p"), inner);
    inner = outer;
  }
  Rdf rdf(u"deep");
  rdf.addResource(inner);
  VobDataOutput out;
  out << rdf;
  VobDataInput in(std::make_unique<std::stringbuf>(std::string(out.getBuffer(), out.length())));
  Rdf back;
  try {
    in >> back;
    ADD_FAILURE() << "no error";
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_RDFPARSER_ERROR);
  }
}

}  // namespace
