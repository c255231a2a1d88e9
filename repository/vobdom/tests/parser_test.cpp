/*
 * Feeds small XML texts to the parser, from memory and from files, and checks the resulting tree,
 * the encoding chosen or the error raised. The helpers wrap a parse result in an owning pointer or
 * reduce it to one string or code, so that table rows can be compared with it. Tests on external
 * entities share a fixture with a folder of its own, because text from memory and documents read
 * from files follow different rules there. Many refusals are checked twice, once as the
 * repository's error and once as the raw Xerces-C exception that VOB_PARSE_RAW_ERRORS lets
 * through.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <xercesc/framework/MemBufInputSource.hpp>

#include "dom_test_support.h"
#include "vobdom/encoding_recognizer.h"
#include "vobdom/xml_parser.h"
#include "vobutil/code_page.h"
#include "vobutil/error.h"

namespace {

using xercesc::DOMNode;

// Reports the text of an unexpected repository error before passing it on.
template <typename Parse>
DocPtr reporting(Parse parse) {
  try {
    return DocPtr(parse());
  } catch (const VobErrorFull& e) {
    ADD_FAILURE() << e.getReturnCode() << ": " << e.what();
    // There is no document to return here, so the exception goes on and ends the test; the failure
    // recorded above adds its code and text to the output.
    throw;
  }
}

// The length is passed explicitly, so texts with zero bytes inside, such as UTF-16, reach the
// parser whole. A null encoding means that the caller supplies no name.
DocPtr parse(const std::string& text, uint32_t options, const char* encoding = nullptr) {
  return DocPtr(vobParseDoc(text.data(), static_cast<uint32_t>(text.size()), options, encoding));
}

std::u16string textOf(const DOMNode* node) {
  VobUniString text;
  zemGetText(node, text);
  return text.toUString();
}

// Gives one bracketed item per direct child, without descending: the node value where there is
// one, otherwise the name in angle brackets. Elements have no value, so a text, an element b and a
// text read as [x][<b>][y], which also shows where text is split into separate nodes.
std::u16string childTexts(const DOMNode* node) {
  std::u16string out;
  for (const DOMNode* c = node->getFirstChild(); c; c = c->getNextSibling())
    out += u"[" +
           std::u16string(c->getNodeValue() ? c->getNodeValue()
                                            : u"<" + std::u16string(c->getNodeName()) + u">") +
           u"]";
  return out;
}

// Returns 0 when run() raises nothing. Only VobError and its subclasses are turned into a code;
// another exception, such as a raw Xerces-C parse error, passes through to the test.
uint32_t errorCode(const std::function<void()>& run) {
  try {
    run();
  } catch (const VobError& e) {
    return e.getReturnCode();
  }
  return 0;
}

// The expected children are written in the form that childTexts returns.
struct TrimCase {
  const char* xml;
  uint32_t options;
  const char16_t* children;
};

// Option 0x02 trims each text node at both ends and drops one that is only white space. CDATA
// sections and elements under xml:space="preserve" keep their blanks, while "default" is trimmed
// as usual.
TEST(XmlParser, CharacterDataTable) {
  // References do not split text: x&amp;y&#65;z stays one node, x&yAz, since 65 is the code of A.
  // A comment or processing instruction does split it, which gives separate nodes on either side.
  const TrimCase cases[] = {
      {"<a> x <b/> y </a>", 0x02, u"[x][<b>][y]"},
      {"<a> x <b/> y </a>", 0x00, u"[ x ][<b>][ y ]"},
      {"<a>\n  <b/>\n</a>", 0x02, u"[<b>]"},
      {"<a xml:space=\"preserve\"> x </a>", 0x02, u"[ x ]"},
      {"<a xml:space=\"default\"> x </a>", 0x02, u"[x]"},
      {"<a xml:space=\"preserve\"> x </a>", 0x12, u"[ x ]"},
      {"<a> t <![CDATA[ c ]]> u </a>", 0x02, u"[t][ c ][u]"},
      {"<a>x&amp;y&#65;z</a>", 0x02, u"[x&yAz]"},
      {"<a>x<!--c-->y<?p d?>z</a>", 0x02, u"[x][c][y][d][z]"},
  };
  for (const TrimCase& c : cases) {
    DocPtr doc = parse(c.xml, c.options);
    EXPECT_EQ(childTexts(doc->getDocumentElement()), c.children) << c.xml;
  }
}

TEST(XmlParser, FragmentGoesBelowTheParent) {
  DocPtr doc(zemCreateDoc(u"root"));
  zemAddElem(doc->getDocumentElement(), u"first");
  const std::string text = "<?xml version=\"1.0\" standalone=\"yes\"?><frag>t</frag>";
  // Held as a plain pointer because this overload returns the document of the given parent, which
  // doc already owns. A second DocPtr would release it twice.
  xercesc::DOMDocument* result =
      vobParseDoc(text.data(), static_cast<uint32_t>(text.size()), doc->getDocumentElement(), 0x02);
  EXPECT_EQ(result, doc.get());
  EXPECT_TRUE(VobDomStr::equals(doc->getDocumentElement()->getLastChild()->getNodeName(), u"frag"));
  // The new document was made without a declaration, so the standalone value can only come from
  // the fragment's own declaration.
  EXPECT_TRUE(doc->getXmlStandalone());
}

TEST(XmlParser, Utf16MarkWinsOverDeclarationAndName) {
  // Builds UTF-16LE by hand: the mark FF FE, then each character as its byte followed by zero. The
  // C3 in the literal is a placeholder that becomes E9 00, the letter U+00E9.
  std::string bytes = "\xFF\xFE";
  for (char c : std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3</a>")) {
    bytes += c == '\xC3' ? '\xE9' : c;
    bytes += '\0';
  }
  DocPtr doc = parse(bytes, 0, "IBM037");
  EXPECT_EQ(textOf(doc->getDocumentElement()), u"\u00e9");
  // The document reports the encoding that was really used, not the ISO-8859-1 of its declaration.
  EXPECT_EQ(std::u16string(doc->getXmlEncoding()), u"UTF-16LE");
}

// A lone E9 byte followed by '<' is not valid UTF-8, so the parse can succeed only if the declared
// ISO-8859-1 was used and the supplied name ignored.
TEST(XmlParser, DeclaredEncodingWinsOverSuppliedName) {
  DocPtr doc = parse("<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>", 0, "UTF-8");
  EXPECT_EQ(textOf(doc->getDocumentElement()), u"\u00e9");
}

TEST(XmlParser, SuppliedNameCountsWithoutDeclaration) {
  DocPtr doc = parse("<a>\xE9</a>", 0, "iso-8859-1");
  EXPECT_EQ(textOf(doc->getDocumentElement()), u"\u00e9");
  // An unknown supplied name is an error of its own, even though this text is plain ASCII and
  // could be read without it.
  EXPECT_EQ(errorCode([] { parse("<a/>", 0, "nope"); }), VOBRC_NLS_ERROR);
}

// The bytes C3 A9 tell the two encodings apart: UTF-8 reads one letter, ISO-8859-1 would read two.
TEST(XmlParser, Utf8MarkMeansUtf8WhateverTheName) {
  DocPtr doc = parse("\xEF\xBB\xBF<a>\xC3\xA9</a>", 0, "ISO-8859-1");
  EXPECT_EQ(textOf(doc->getDocumentElement()), u"\u00e9");
}

// In code page 037 even '<' has another code, 4C, so the text cannot be read as ASCII up to the
// declaration. The supplied name is given both with and without a declaration, and both forms must
// give the same text.
TEST(XmlParser, ReadsCodePage037) {
  VobNls ebcdic(u"IBM037");
  for (const char16_t* text :
       {u"<?xml version=\"1.0\" encoding=\"IBM037\"?><a>x\u00e9</a>", u"<a>x\u00e9</a>"}) {
    const VobAutoBuffer<char> bytes = ebcdic.fromUnicode(text, -1);
    DocPtr doc(vobParseDoc(bytes.data(), bytes.length(), 0, "IBM037"));
    EXPECT_EQ(textOf(doc->getDocumentElement()), u"x\u00e9");
  }
}

// The repository's error carries the place of the fault in its message. With VOB_PARSE_RAW_ERRORS
// the Xerces-C exception reaches the caller unchanged, so such callers must catch that type.
TEST(XmlParser, NotWellFormedIsTheRepositorysError) {
  try {
    parse("<a><b></a>", 0x0A);
    FAIL();
  } catch (const VobErrorFull& e) {
    EXPECT_EQ(e.getReturnCode(), VOBRC_DOM_INVALID_XML_DOCUMENT);
    EXPECT_NE(std::string(e.what()).find("( line 1, char"), std::string::npos) << e.what();
  }
  EXPECT_THROW(parse("<a><b></a>", VOB_PARSE_RAW_ERRORS), xercesc::SAXParseException);
}

// The decoder reads ahead of the scanner: a byte that is not UTF-8 is
// placed where it stands, lines and columns counted as the parser counts
// them (line ends LF, CR and CR LF; a character past U+FFFF is two
// columns), also beyond the parser's first buffer of characters, in
// documents from memory and from files.
TEST(XmlParser, BytesThatAreNotUtf8AreNamedWhereTheyStand) {
  std::string past_first_buffer = "<a>\n";
  for (int i = 0; i < 3000; ++i) past_first_buffer += "<b>\xC3\xA9t\xC3\xA9</b>\n";
  past_first_buffer += "<b>\xC3\xA9\xF5</b></a>";
  struct Case {
    std::string text;
    XMLFileLoc line;
    XMLFileLoc column;
  } cases[] = {
      {"<a>\xFF</a>", 1, 4},
      {"\xEF\xBB\xBF<a>\xFF</a>", 1, 4},
      {"<a>\xC3\xA9\n  \xC3\xBC\xC3\x28</a>", 2, 4},
      {"<a>\r\n\r\nxy\xE2\x82</a>", 3, 3},
      {"<a>\rx\xC0\x80</a>", 2, 2},
      {"<a>\xF0\x9F\x98\x80\xED\xA0\x80</a>", 1, 6},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a b='\xE2\x82\xAC\x80'/>", 2, 8},
      {past_first_buffer, 3002, 5},
  };
  // The process number in the name keeps test programs that run at the same time from overwriting
  // each other's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vobdom_not_utf8_" + std::to_string(getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    // The stream is a temporary, so the file is flushed and closed before the parses below read
    // it. Binary mode keeps CR and CR LF as written, on which the line counts depend.
    std::ofstream(file, std::ios::binary) << c.text;
    const std::function<void()> parses[] = {
        [&] { parse(c.text, VOB_PARSE_RAW_ERRORS); },
        [&] { DocPtr doc(vobParseDocFromFile(file.c_str(), VOB_PARSE_RAW_ERRORS, nullptr)); },
    };
    for (const auto& run : parses) {
      try {
        run();
        ADD_FAILURE() << "taken";
      } catch (const xercesc::SAXParseException& e) {
        EXPECT_EQ(e.getLineNumber(), c.line);
        EXPECT_EQ(e.getColumnNumber(), c.column);
      }
    }
    // The same place must also appear in the repository's message, so that turning the exception
    // into text loses neither number.
    try {
      parse(c.text, 0x0A);
      ADD_FAILURE() << "taken";
    } catch (const VobErrorFull& e) {
      const std::string place =
          "( line " + std::to_string(c.line) + ", char " + std::to_string(c.column) + " )";
      EXPECT_NE(std::string(e.what()).find(place), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove(file);
}

// Every level costs three characters on the way in, so nested(2) is <e><e>x</e></e>. The column
// arithmetic of the next test relies on this.
std::string nested(size_t depth) {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += "<e>";
  text += "x";
  for (size_t i = 0; i < depth; ++i) text += "</e>";
  return text;
}

// A nesting at the bound parses and writes back byte for byte; one level
// more, or a message a hundred thousand deep, is refused where it passes
// the bound, with the repository's error or the raw parse error.
TEST(XmlParser, NestingBeyondTheBoundIsRefused) {
  const size_t bound = VobXmlParser::kMaxElementDepth;
  const std::string deepest = nested(bound);
  DocPtr doc = reporting([&] {
    return vobParseDoc(deepest.data(), static_cast<uint32_t>(deepest.size()), 0x0A, nullptr);
  });
  EXPECT_EQ(writeToString(doc.get(), 0), deepest);
  for (size_t depth : {bound + 1, size_t{100000}}) {
    const std::string text = nested(depth);
    try {
      parse(text, 0x0A);
      ADD_FAILURE() << depth << " levels were taken";
    } catch (const VobErrorFull& e) {
      EXPECT_EQ(e.getReturnCode(), VOBRC_DOM_INVALID_XML_DOCUMENT);
      EXPECT_NE(std::string(e.what()).find("Elements are nested too deeply"), std::string::npos)
          << e.what();
      // The first tag too many is number bound + 1 and ends at column 3 * bound + 3; the error
      // stands one column later. The number is the same for both depths, so the parser stops at
      // the bound and does not read on to the deepest level.
      EXPECT_NE(std::string(e.what()).find("( line 1, char " + std::to_string(3 * bound + 4)),
                std::string::npos)
          << e.what();
    }
    EXPECT_THROW(parse(text, VOB_PARSE_RAW_ERRORS), xercesc::SAXParseException);
  }
  // Empty elements close as they open: a long row of them is no nesting.
  std::string row = "<a>";
  // These are four times as many elements as the bound allows levels, but the depth never passes
  // two. A counter that was not lowered when an empty element closes would fail here.
  for (size_t i = 0; i < 4 * bound; ++i) row += "<e/>";
  row += "</a>";
  EXPECT_EQ(writeToString(parse(row, 0).get(), 0), row);
}

// Each test gets a fresh folder with one marker file, removed again afterwards. If TOPSECRET shows
// up in a parsed document, that file was read.
class EntityProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("vobdom_probe_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "secret") << "TOPSECRET";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string secret() const { return (dir_ / "secret").string(); }
  std::filesystem::path dir_;
};

// Text from memory names the file by path, by file URL and as its DTD, and also names a network
// address. The parse must still succeed, with the reference giving no text; an exception would
// fail the test through reporting().
TEST_F(EntityProbe, MessagesReadNoFileAndFetchNothing) {
  const std::string probes[] = {
      "<!DOCTYPE a [<!ENTITY x SYSTEM \"" + secret() + "\">]><a>&x;</a>",
      "<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + secret() + "\">]><a>&x;</a>",
      "<!DOCTYPE a [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><a>&x;</a>",
      "<!DOCTYPE a SYSTEM \"" + secret() + "\"><a/>",
  };
  for (const std::string& probe : probes) {
    for (uint32_t options : {0x00u, 0x0Au}) {
      DocPtr doc = reporting([&] {
        return vobParseDoc(probe.data(), static_cast<uint32_t>(probe.size()), options, nullptr);
      });
      EXPECT_EQ(textOf(doc->getDocumentElement()), u"") << probe;
    }
  }
}

TEST_F(EntityProbe, EntityBombIsRefused) {
  // Each level names the one below ten times, so e5 stands for 100000 copies of the 12 characters
  // of e0, about 1.2 million characters, and takes 111111 expansions.
  std::string bomb = "<!DOCTYPE a [<!ENTITY e0 \"lollollollol\">";
  for (int i = 1; i < 6; ++i)
    bomb += "<!ENTITY e" + std::to_string(i) + " \"" + [&] {
      std::string s;
      for (int k = 0; k < 10; ++k) s += "&e" + std::to_string(i - 1) + ";";
      return s;
    }() + "\">";
  bomb += "]><a>&e5;</a>";
  EXPECT_EQ(errorCode([&] { parse(bomb, 0x0A); }), VOBRC_DOM_INVALID_XML_DOCUMENT);
}

// Inside an attribute default Xerces-C counts no expansions: the nest is
// refused where it is declared, in a message and in a tool's file alike.
TEST_F(EntityProbe, EntityBombInAnAttributeDefaultIsRefused) {
  // Eleven levels of ten make e11 stand for 10 to the power 11 copies of "ha". Actually expanding
  // it would exhaust memory, so the parse must fail before the default value is built.
  std::string dtd = "<!ENTITY e0 \"ha\">";
  for (int i = 1; i <= 11; ++i) {
    dtd += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) dtd += "&e" + std::to_string(i - 1) + ";";
    dtd += "\">";
  }
  const std::string bomb = "<!DOCTYPE a [" + dtd + "<!ATTLIST a x CDATA \"&e11;\">]><a/>";
  EXPECT_EQ(errorCode([&] { parse(bomb, 0x0A); }), VOBRC_DOM_INVALID_XML_DOCUMENT);
  const std::string file = (dir_ / "bomb.xml").string();
  std::ofstream(file) << bomb;
  EXPECT_EQ(errorCode([&] { DocPtr doc(vobParseDocFromFile(file.c_str(), 0x0A, nullptr)); }),
            VOBRC_DOM_INVALID_XML_DOCUMENT);
}

// The relative name is resolved against the folder of the document, not the current directory. The
// same kind of reference gives no text when the document comes from memory.
TEST_F(EntityProbe, ToolFilesMayReadLocalEntities) {
  std::ofstream(dir_ / "doc.xml") << "<!DOCTYPE a [<!ENTITY x SYSTEM \"secret\">]><a>&x;</a>";
  DocPtr doc =
      reporting([&] { return vobParseDocFromFile((dir_ / "doc.xml").c_str(), 0, nullptr); });
  EXPECT_EQ(textOf(doc->getDocumentElement()), u"TOPSECRET");
}

// A tool's file reads what lies beside it, and nothing outside its folder:
// an absolute path, a file: URL or a ".." step is refused, naming it.
TEST_F(EntityProbe, ToolFilesReadNothingOutsideTheirFolder) {
  // The document goes one folder deeper than the marker file, so that file now lies outside the
  // folder the document may read from.
  std::filesystem::create_directories(dir_ / "doc");
  std::ofstream(dir_ / "doc" / "beside") << "BESIDE";
  const std::string doc = (dir_ / "doc" / "doc.xml").string();
  std::ofstream(doc) << "<!DOCTYPE a [<!ENTITY x SYSTEM \"beside\">]><a>&x;</a>";
  DocPtr beside = reporting([&] { return vobParseDocFromFile(doc.c_str(), 0, nullptr); });
  EXPECT_EQ(textOf(beside->getDocumentElement()), u"BESIDE");
  for (const std::string& outside : {secret(), "file://" + secret(), std::string("../secret")}) {
    SCOPED_TRACE(outside);
    std::ofstream(doc) << "<!DOCTYPE a [<!ENTITY x SYSTEM \"" << outside << "\">]><a>&x;</a>";
    try {
      // VOB_PARSE_EMPTY_MISSING_ENTITY excuses an entity that is missing, but must not turn this
      // refusal into empty text.
      vobParseDocFromFile(doc.c_str(), VOB_PARSE_EMPTY_MISSING_ENTITY, nullptr);
      ADD_FAILURE() << "read an entity outside the folder";
    } catch (const VobErrorFull& e) {
      EXPECT_EQ(e.getReturnCode(), VOBRC_DOM_INVALID_XML_DOCUMENT);
      EXPECT_NE(std::string(e.what()).find("External entity \"" + outside +
                                           "\" points outside the folder of the file"),
                std::string::npos)
          << e.what();
    }
  }
}

// With VOB_PARSE_NO_EXTERNAL a tool's file reads no entity at all, beside
// it or not, as text from memory.
TEST_F(EntityProbe, NoExternalMakesAFileReadNoEntity) {
  for (const std::string& named : {std::string("secret"), secret(), "file://" + secret()}) {
    SCOPED_TRACE(named);
    std::ofstream(dir_ / "doc.xml")
        << "<!DOCTYPE a [<!ENTITY x SYSTEM \"" << named << "\">]><a>[&x;]</a>";
    DocPtr doc = reporting([&] {
      return vobParseDocFromFile((dir_ / "doc.xml").c_str(),
                                 VOB_PARSE_NO_EXTERNAL | VOB_PARSE_EMPTY_MISSING_ENTITY, nullptr);
    });
    // The brackets show that the text around the reference is kept and that only the entity itself
    // gives nothing.
    EXPECT_EQ(textOf(doc->getDocumentElement()), u"[]");
  }
}

// The rule sees only the identifier. A backslash counts as a slash, a drive or URL scheme leaves
// the folder, and dots inside a name, as in a..b, are no step upwards. sub/../../x goes one down
// and two up, so it ends outside.
TEST(EntityFolderRule, SystemIdentifiersThatLeaveTheFolder) {
  for (const char16_t* inside : {u"x.dtd", u"sub/x.dtd", u"a..b", u"sub\\x", u""})
    EXPECT_FALSE(vobSystemIdLeavesFolder(inside));
  for (const char16_t* outside : {u"/etc/x", u"\\\\host\\x", u"../x", u"sub/../../x", u"..", u"c:x",
                                  u"file:///etc/x", u"http://h/x", u"sub\\..\\..\\x"})
    EXPECT_TRUE(vobSystemIdLeavesFolder(outside));
}

// The option decides whether a DTD that cannot be found counts as empty or makes the whole parse
// fail.
TEST_F(EntityProbe, MissingDtdOfAFile) {
  std::ofstream(dir_ / "doc.xml") << "<!DOCTYPE a SYSTEM \"missing.dtd\"><a/>";
  const std::string name = (dir_ / "doc.xml").string();
  DocPtr doc(vobParseDocFromFile(name.c_str(), VOB_PARSE_EMPTY_MISSING_ENTITY, nullptr));
  EXPECT_NE(doc->getDocumentElement(), nullptr);
  EXPECT_EQ(errorCode([&] { vobParseDocFromFile(name.c_str(), 0, nullptr); }),
            VOBRC_DOM_INVALID_XML_DOCUMENT);
}

// VOB_PARSE_RAW_ERRORS changes nothing here: a file that cannot be opened raises the repository's
// error either way, so callers that ask for raw errors must be ready for both types.
TEST_F(EntityProbe, MissingFileCannotBeOpened) {
  const std::string name = (dir_ / "none.xml").string();
  for (uint32_t options : {0u, static_cast<uint32_t>(VOB_PARSE_RAW_ERRORS)}) {
    try {
      vobParseDocFromFile(name.c_str(), options, nullptr);
      FAIL();
    } catch (const VobErrorFull& e) {
      EXPECT_EQ(e.getReturnCode(), VOBRC_DOM_INVALID_XML_DOCUMENT);
      EXPECT_EQ(std::string(e.what()), "Cannot open input file \"" + name + "\"");
    }
  }
}

TEST(EncodingRecognizer, Table) {
  struct Case {
    std::string bytes;
    const char* supplied;
    const char16_t* result;
  };
  // UTF-16 without a mark is told by where the zero bytes stand; the explicit length 4 keeps them
  // in the string. A supplied ibm037 does not count when the text starts with an ASCII '<'. A
  // declared name keeps its spelling, while a supplied one comes back in capitals.
  const Case cases[] = {
      {std::string("<\0a\0", 4), nullptr, u"UTF-16LE"},
      {std::string("\0<\0a", 4), nullptr, u"UTF-16BE"},
      {"<?xml version='1.0'encoding='ISO-8859-1'?><a/>", "UTF-8", u"ISO-8859-1"},
      {"<?xml encoding=\"latin1\"?><a/>", nullptr, u"latin1"},
      {"<?xml version=\"12345678901234567890\" encoding=\"latin1\"?><a/>", "IBM-1252", u"IBM-1252"},
      {"<a/>", "native", u"UTF-8"},
      {"<a/>", "ibm037", u"UTF-8"},
      {"", "windows-1252", u"WINDOWS-1252"},
      // A declared value that is no encoding name counts as no declaration.
      {"<?xml version=\"1.0\" encoding=\"I\x87\x87SO-8859-1\"?><a/>", nullptr, u"UTF-8"},
      {"<?xml encoding=\"8859-1\"?><a/>", "IBM-1252", u"IBM-1252"},
  };
  // This test makes a Xerces-C object itself, with no parse call before it, and Xerces-C must be
  // initialised before its classes are used.
  zemDomInit();
  for (const Case& c : cases) {
    // The source does not copy the bytes but points into c.bytes, which therefore has to outlive
    // it.
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(c.bytes.data()),
                                      c.bytes.size(), u"t");
    EXPECT_EQ(vobRecognizeEncoding(source, c.supplied).toUString(), c.result) << c.bytes;
    // The recognizer also stores its answer in the source, where Xerces-C takes it in place of its
    // own detection.
    EXPECT_EQ(std::u16string(source.getEncoding()), c.result);
  }
}

}  // namespace
