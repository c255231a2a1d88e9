#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "vobcore/rdf/binary.h"
#include "vobcore/rdf/helper.h"
#include "vobcore/rdf/parser.h"
#include "vobcore/version.h"
#include "vobdom/xml_parser.h"
#include "vobutil/error.h"

namespace {

struct DocRelease {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};
using DocPtr = std::unique_ptr<xercesc::DOMDocument, DocRelease>;

std::string bytesOf(VobDataOutput& out) { return std::string(out.getBuffer(), out.length()); }

VobDataInput inputOf(const std::string& bytes) {
  auto buffer = std::make_unique<std::stringbuf>(bytes);
  return VobDataInput(std::move(buffer));
}

uint32_t errorCode(const std::function<void()>& run, std::string* text = nullptr) {
  try {
    run();
  } catch (const VobErrorFull& e) {
    if (text) *text = e.what();
    return e.getReturnCode();
  }
  return 0;
}

const RdfId kType = RdfSyntax::getId(RdfSyntax::TYPE);

TEST(RdfModel, SchemaCodes) {
  EXPECT_EQ(RdfSyntax::getCode(RdfId(u"type", u"rdf-syntax")), 0u);
  EXPECT_EQ(RdfSyntax::getCode(RdfId(u"about", u"rdf-syntax")), RdfSchema::kNoCode);
  EXPECT_EQ(RdfParserScope::getCode(RdfId(u"about", u"rdf-syntax")), 2u);
  EXPECT_EQ(RdfSyntax::schema().getCode(u""), RdfSchema::kNoCode);
  EXPECT_EQ(RdfSyntax::getCode(RdfId(u"type", u"other")), RdfSchema::kNoCode);
  EXPECT_EQ(RdfId(u"a", u"s", u"p"), RdfId(u"a", u"s", u"q"));
}

TEST(RdfModel, GeneratedNamesAndDuplicates) {
  Rdf rdf(u"x");
  auto* first = new RdfResource;
  rdf.addResource(first);
  rdf.addResource(new RdfResource);
  EXPECT_EQ(first->id(), RdfId(u"gen0", u"x"));
  EXPECT_EQ(first->idType(), RdfObject::ID_ID);
  EXPECT_EQ(rdf.resources()[1]->id().name(), u"gen1");
  EXPECT_EQ(rdf.getObject(RdfId(u"gen1", u"")), rdf.resources()[1]);
  auto* clash = new RdfResource;
  clash->setId(RdfId(u"gen0", u"other"));
  EXPECT_EQ(errorCode([&] { rdf.addResource(clash); }), VOBRC_INTERNAL_ERROR);
}

TEST(RdfModel, ValueKindsAreChecked) {
  RdfResource resource;
  std::string text;
  EXPECT_EQ(errorCode([&] { static_cast<RdfValue&>(resource).toLiteral(); }, &text),
            VOBRC_INTERNAL_ERROR);
  EXPECT_EQ(text, "Internal error: valueType() == LITERAL");
  RdfProperty property;
  EXPECT_EQ(property.value(), nullptr);
}

TEST(RdfBinary, StringAndPropertyBytes) {
  VobDataOutput out;
  out << RdfId(u"ab", u"") << RdfId();
  EXPECT_EQ(bytesOf(out).substr(0, 10), std::string("\0\0\0\0\2\0\0\0ab", 10));
  VobDataOutput prop;
  RdfProperty property(RdfId(u"p", u"S"), new RdfLiteral(std::u16string(u"x")));
  property.write(prop);
  EXPECT_EQ(bytesOf(prop), std::string(16, '\0') + std::string("\1\0\0\0S\1\0\0\0p\0\0\0\0", 14) +
                               std::string("\0\0\0\0\1\0\0\0x", 9));
}

Rdf* sampleRdf() {
  auto* rdf = new Rdf(u"S");
  auto* resource = new RdfResource;
  resource->addProperty(kType, new RdfIdRef(RdfId(u"Group", u"S")));
  auto* nested = new RdfResource;
  nested->addProperty(RdfId(u"n", u"S"), new RdfLiteral(std::u16string(u"\u00e9")));
  resource->addProperty(RdfId(u"inner", u"S", u"s"), nested);
  rdf->addResource(resource);
  return rdf;
}

TEST(RdfBinary, DefinitionRoundTrips) {
  std::unique_ptr<Rdf> rdf(sampleRdf());
  VobDataOutput out;
  out << *rdf;
  VobDataInput in = inputOf(bytesOf(out));
  Rdf back;
  in >> back;
  VobDataOutput again;
  again << back;
  EXPECT_EQ(bytesOf(again), bytesOf(out));
  ASSERT_EQ(back.resources().size(), 1u);
  const RdfResource* resource = back.resources()[0];
  EXPECT_EQ(resource->id(), RdfId(u"gen0", u"S"));
  EXPECT_EQ(resource->properties()[1]->type().schemaNs(), u"s");
  EXPECT_EQ(resource->properties()[1]
                ->value()
                ->toResource()
                ->properties()[0]
                ->value()
                ->toLiteral()
                ->value(),
            u"\u00e9");
  EXPECT_EQ(back.getObject(RdfId(u"gen0", u"")), nullptr);
}

TEST(RdfBinary, TruncatedInputIsRefused) {
  std::unique_ptr<Rdf> rdf(sampleRdf());
  VobDataOutput out;
  out << *rdf;
  const std::string bytes = bytesOf(out);
  for (size_t cut : {size_t{0}, size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
    VobDataInput in = inputOf(bytes.substr(0, cut));
    Rdf back;
    EXPECT_EQ(errorCode([&] { in >> back; }), VOBRC_INVALID_VALUE) << cut;
  }
  VobDataInput huge = inputOf(std::string("\0\0\0\0\xFF\xFF\xFF\x7F", 8));
  Rdf back;
  EXPECT_EQ(errorCode([&] { huge >> back; }), VOBRC_INVALID_VALUE);
  VobDataInput badKind = inputOf(std::string("\3\0\0\0", 4));
  std::unique_ptr<RdfValue> value;
  EXPECT_EQ(errorCode([&] { badKind >> value; }), VOBRC_INTERNAL_ERROR);
}

std::unique_ptr<Rdf> read(const std::string& xml) {
  DocPtr doc(vobParseDoc(xml.data(), static_cast<uint32_t>(xml.size()), 0x0A, nullptr));
  RdfParserContext context;
  context.addDefaultSchema(u"S");
  return std::unique_ptr<Rdf>(RdfParser().parseRdf(doc.get(), context, u""));
}

const RdfValue* valueOf(const Rdf& rdf, size_t index) {
  return rdf.resources().at(0)->properties().at(index)->value();
}

TEST(RdfParser, GroupWithName) {
  std::unique_ptr<Rdf> rdf = read("<Group name=\"a\"/>");
  ASSERT_EQ(rdf->resources().size(), 1u);
  const RdfResource* resource = rdf->resources()[0];
  EXPECT_EQ(resource->id(), RdfId(u"gen0", u""));
  ASSERT_EQ(resource->properties().size(), 2u);
  EXPECT_EQ(resource->properties()[0]->type(), kType);
  EXPECT_EQ(resource->properties()[0]->value()->toIdRef()->value(), RdfId(u"Group", u"S"));
  EXPECT_EQ(resource->properties()[1]->type(), RdfId(u"name", u"S"));
  EXPECT_EQ(resource->properties()[1]->value()->toLiteral()->value(), u"a");
}

TEST(RdfParser, PropertyForms) {
  std::unique_ptr<Rdf> rdf = read(
      "<G rdf:about=\"z\" xmlns:q=\"u\" xmlnsX=\"v\">"
      "<a>  t  </a><b/><c rdf:parseType=\"Resource\"/>"
      "<d>x<e/>y</d><f><g>1</g>ignored</f>"
      "<h rdf:parseType=\"Inline\"><T k=\"v\"/></h><i k=\"v\"><j>2</j></i></G>");
  const RdfResource* g = rdf->resources()[0];
  EXPECT_EQ(g->properties()[1]->type(), RdfId(u"about", u"rdf-syntax"));
  EXPECT_EQ(g->properties().size(), 9u);
  EXPECT_EQ(valueOf(*rdf, 2)->toLiteral()->value(), u"t");
  EXPECT_EQ(valueOf(*rdf, 3)->toLiteral()->value(), u"");
  EXPECT_TRUE(valueOf(*rdf, 4)->toResource()->properties().empty());
  EXPECT_EQ(valueOf(*rdf, 5)->toLiteral()->value(), u"xy");
  EXPECT_EQ(valueOf(*rdf, 6)->toResource()->properties().size(), 1u);
  const RdfResource* inlined = valueOf(*rdf, 7)->toResource();
  EXPECT_EQ(inlined->properties()[0]->value()->toIdRef()->value(), RdfId(u"T", u"S"));
  EXPECT_EQ(valueOf(*rdf, 8)->toResource()->properties().size(), 2u);
}

TEST(RdfParser, SyntaxErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"<x:G/>", "Syntax error: unknown XML namespace: (x)"},
      {"<G xmlns:x=\"u\"><x:a/></G>", "Syntax error: unknown XML namespace: (x)"},
      {"<G>text</G>", "Syntax error: unexpected text node: 'text'"},
      {"<G><a rdf:parseType=\"Inline\"><T/><U/></a></G>", "Syntax error: unexpected tag: 'U'"},
      {"<G><a rdf:parseType=\"Odd\"/></G>", "Syntax error: unknown 'rdf:parseType' value: (Odd)"},
      {"<G><a rdf:parseType=\"Resource\" z=\"v\"/></G>",
       "Syntax error: unexpected property attribute"},
      // A refused attribute name leaves nothing behind (the sanitizer
      // build's leak check watches these).
      {"<G a=\"1\" xml:base=\"http://h/\"/>", "Syntax error: unknown XML namespace: (xml)"},
      {"<G y:a=\"1\"/>", "Syntax error: unknown XML namespace: (y)"},
      {"<G><a rdf:parseType=\"Inline\"><T k=\"1\" y:z=\"2\"/></a></G>",
       "Syntax error: unknown XML namespace: (y)"},
      {"<G><a k=\"1\" xml:lang=\"en\"/></G>", "Syntax error: unknown XML namespace: (xml)"},
  };
  for (const auto& [xml, start] : cases) {
    std::string text;
    EXPECT_EQ(errorCode([&x = xml] { read(x); }, &text), VOBRC_RDFPARSER_ERROR) << xml;
    EXPECT_EQ(text.rfind(start, 0), 0u) << text;
  }
  std::string text;
  errorCode([&] { read("<x:G/>"); }, &text);
  EXPECT_EQ(text, "Syntax error: unknown XML namespace: (x)\nXML context:\n<x:G/>\n");
  EXPECT_EQ(errorCode([&] { read("<G><a rdf:parseType=\"Literal\"/></G>"); }),
            VOBRC_NOT_IMPLEMENTED);
  EXPECT_EQ(errorCode([&] { read("<G><a k=\"v\" rdf:parseType=\"Resource\"/></G>"); }),
            VOBRC_INTERNAL_ERROR);
}

class RecordingHandler : public RdfErrorHandler {
 public:
  using RdfErrorHandler::error;
  void error(const char* format, const char* argument) override {
    RdfErrorHandler::error(format, argument, nullptr);
  }
  void error(const char* message) override { reports += std::string(message) + "|"; }
  std::string reports;
};

TEST(RdfHelper, PropertyOptions) {
  RdfResource resource;
  resource.addProperty(kType, new RdfIdRef(RdfId(u"T", u"S")));
  resource.addProperty(RdfId(u"a", u"S"), new RdfLiteral(std::u16string(u"1")));
  resource.addProperty(RdfId(u"a", u"S"), new RdfLiteral(std::u16string(u"2")));
  resource.addProperty(RdfId(u"r", u"S"), new RdfResource);
  resource.addProperty(RdfId(u"left", u"S"), new RdfLiteral(std::u16string(u"3")));
  RecordingHandler handler;
  {
    RdfHelper helper(resource, handler);
    EXPECT_EQ(helper.getLiteral(RdfId(u"a", u"S"), RdfHelper::PROP_OPTIONAL), nullptr);
    EXPECT_EQ(helper.getLiteral(RdfId(u"r", u"S"), RdfHelper::PROP_OPTIONAL), nullptr);
    EXPECT_EQ(helper.getValue(RdfId(u"m", u"S"), RdfHelper::PROP_REQUIRED), nullptr);
    EXPECT_EQ(helper.getValue(RdfId(u"o", u"S"), RdfHelper::PROP_OPTIONAL), nullptr);
    EXPECT_EQ(helper.getType(), RdfId(u"T", u"S"));
    helper.checkUnexpected();
  }
  EXPECT_EQ(handler.reports,
            "duplicated property 'a'|property 'r' error: literal value expected|"
            "missing property 'm'|unexpected property 'left'|");
  RdfHelper multiple(resource, handler);
  EXPECT_EQ(*multiple.getLiteral(RdfId(u"a", u"S"), RdfHelper::PROP_MULTIPLE), u"1");
  EXPECT_EQ(*multiple.getLiteral(RdfId(u"a", u"S"), RdfHelper::PROP_MULTIPLE), u"2");
  EXPECT_EQ(multiple.getLiteral(RdfId(u"a", u"S"), RdfHelper::PROP_MULTIPLE), nullptr);
  handler.reports.clear();
  handler.setVersion(VobVersion(330));
  multiple.checkUnexpected();
  EXPECT_EQ(handler.reports, "");
  EXPECT_FALSE(handler.isFutureVersion(kType));
  handler.setVersion(VobVersion(310));
  EXPECT_TRUE(handler.isFutureVersion(kType));
}

// Names read in turn from interleaved properties come each in stored
// order, and a name repeated past the handler's bound is refused.
TEST(RdfHelper, RepeatedPropertiesInOrderAndBounded) {
  RdfResource resource;
  for (const char16_t* text : {u"b1", u"a1", u"b2", u"a2", u"c", u"a3"})
    resource.addProperty(RdfId(std::u16string(text, 1), u"S"),
                         new RdfLiteral(std::u16string(text)));
  RecordingHandler handler;
  handler.setMaxRepeats(3);
  RdfHelper helper(resource, handler);
  std::u16string read;
  for (const char16_t* name : {u"a", u"b"})
    while (const std::u16string* text =
               helper.getLiteral(RdfId(name, u"S"), RdfHelper::PROP_MULTIPLE))
      read += *text + u" ";
  EXPECT_EQ(read, u"a1 a2 a3 b1 b2 ");
  helper.checkUnexpected();
  EXPECT_EQ(handler.reports, "unexpected property 'c'|");

  handler.setMaxRepeats(2);
  RdfHelper bounded(resource, handler);
  EXPECT_NE(bounded.getLiteral(RdfId(u"a", u"S"), RdfHelper::PROP_MULTIPLE), nullptr);
  EXPECT_NE(bounded.getLiteral(RdfId(u"a", u"S"), RdfHelper::PROP_MULTIPLE), nullptr);
  std::string text;
  EXPECT_EQ(
      errorCode([&] { bounded.getLiteral(RdfId(u"a", u"S"), RdfHelper::PROP_MULTIPLE); }, &text),
      VOBRC_RDFLOADER_ERROR);
  EXPECT_EQ(text, "Invalid RDF resource: more than 2 'a' properties");
}

TEST(RdfHelper, MissingTypeIsALoaderError) {
  RdfResource resource;
  RecordingHandler handler;
  RdfHelper helper(resource, handler);
  std::string text;
  EXPECT_EQ(errorCode([&] { helper.getType(); }, &text), VOBRC_RDFLOADER_ERROR);
  EXPECT_EQ(text, "Invalid RDF resource: unknown type");
}

TEST(Version, Texts) {
  const std::pair<const char*, int> cases[] = {
      {"310", 310},         {"", 320},    {"abc", 320}, {"0", 320},
      {"99999999999", 320}, {" 42x", 42}, {"-5", -5}};
  for (const auto& [text, code] : cases) EXPECT_EQ(VobVersion(text).code(), code) << text;
  EXPECT_EQ(VobVersion::v300().compare(VobVersion::v320()), -20);
  EXPECT_EQ(VobVersion(u"310").toString(), u"310");
}

}  // namespace
