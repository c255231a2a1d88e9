// What may follow the document element, through every parse entry point
// of the XML libraries, in every encoding they take: each must answer as
// Expat does on the same file, and as Xerces-C does except where its
// scanner takes a NUL after the root for the end of the input.
#include <gtest/gtest.h>

#include <expat.h>
#include <unistd.h>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "vobdom/dom_helpers.h"
#include "vobdom/xml_parser.h"
#include "vobutil/error.h"
#include "zemdom/xml_parser.h"

namespace {

namespace fs = std::filesystem;

// One line of the cases file. `good` is the verdict that Expat and each entry point must give;
// `xercesStopsAtNul` only switches off the comparison with Xerces-C.
struct Case {
  bool good = false;
  bool xercesStopsAtNul = false;
  std::string name;
  std::string text;  // UTF-8, ASCII in practice
};

// Resolves the backslash escapes of a text field; an escaped character without a meaning of its
// own stands for itself. The field `<a/>\0x`, for example, becomes six bytes, the fifth of them a
// NUL.
std::string unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept. The length test also keeps
    // the `++i` below inside the field.
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    switch (field[++i]) {
      case '0':
        out += '\0';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'p':
        // Two characters of the field grow to 20000 spaces, or 40000 bytes once utf16() has
        // widened them.
        out += std::string(20000, ' ');
        break;
      default:
        out += field[i];
    }
  }
  return out;
}

// Reads tab-separated lines of four fields: verdict, Xerces-C marker, name and escaped text. A
// file that cannot be opened gives an empty list, which the test's minimum count catches.
std::vector<Case> readCases() {
  std::ifstream in(std::string(VELA_CASES_DIR) + "/document_end_cases.txt");
  std::vector<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    // std::getline yields no field after a trailing tab, so a line with an empty text has three
    // fields and is reported as bad. A tab inside the text must be written as `\t`.
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (fields.size() != 4) {
      ADD_FAILURE() << "bad case line: " << line;
      continue;
    }
    // Any first word but "good" means that a refusal is expected, and any second word but
    // "stops-at-nul" keeps the Xerces-C comparison on.
    cases.push_back(
        {fields[0] == "good", fields[1] == "stops-at-nul", fields[2], unescape(fields[3])});
  }
  return cases;
}

// The encodings the parsers take: the document's bytes in each.
struct Encoding {
  const char* name;
  std::function<std::string(const std::string&)> encode;
};

// Widens each byte with a zero byte, which is right for ASCII only: '<' becomes 3C 00 in
// little-endian order and 00 3C in big-endian.
std::string utf16(const std::string& ascii, bool little) {
  std::string out;
  for (char c : ascii) {
    out += little ? c : '\0';
    out += little ? '\0' : c;
  }
  return out;
}

const std::vector<Encoding>& encodings() {
  static const std::vector<Encoding> all = {
      {"UTF-8", [](const std::string& t) { return t; }},
      {"UTF-8 with a byte-order mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
      {"UTF-8 declared",
       [](const std::string& t) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + t; }},
      {"UTF-16LE with a byte-order mark",
       [](const std::string& t) { return "\xFF\xFE" + utf16(t, true); }},
      {"UTF-16BE with a byte-order mark",
       [](const std::string& t) { return "\xFE\xFF" + utf16(t, false); }},
      {"UTF-16LE declared, no mark",
       [](const std::string& t) {
         // Without a mark, the byte order shows only in where the zero bytes of the opening "<?"
         // fall: 3C 00 3F 00 here, 00 3C 00 3F in the next entry.
         return utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + t, true);
       }},
      {"UTF-16BE declared, no mark",
       [](const std::string& t) {
         return utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + t, false);
       }},
  };
  return all;
}

// The judges: each answers whether the file is a well-formed document.
bool expatTakes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  XML_Parser parser = XML_ParserCreate(nullptr);
  // XML_TRUE marks these bytes as the last ones, so an unfinished document is an error and not a
  // wait for more input. The explicit length lets NUL bytes through.
  const bool ok =
      XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

bool xercesTakes(const std::string& file) {
  xercesc::XercesDOMParser parser;
  xercesc::HandlerBase errors;
  // HandlerBase throws SAXParseException for fatal errors and ignores warnings and plain errors,
  // so only a document that is not well-formed is refused.
  parser.setErrorHandler(&errors);
  XMLCh* name = xercesc::XMLString::transcode(file.c_str());
  bool ok = true;
  try {
    xercesc::LocalFileInputSource source(name);
    parser.parse(source);
  } catch (const xercesc::SAXParseException&) {
    ok = false;
  }
  xercesc::XMLString::release(&name);
  return ok;
}

// Our entry points: whether each built a document; a refusal's text lands
// in `why`.
struct DocRelease {
  // A Xerces-C document is given back with release(), not with delete.
  void operator()(xercesc::DOMDocument* doc) const {
    if (doc) doc->release();
  }
};

// A null result counts as a refusal too and leaves `why` as it was. Exceptions of other types pass
// through to the test framework.
bool takes(const std::function<xercesc::DOMDocument*()>& parse, std::string& why) {
  try {
    const std::unique_ptr<xercesc::DOMDocument, DocRelease> doc(parse());
    return doc != nullptr;
  } catch (const VobErrorFull& e) {
    why = e.what();
  }
  return false;
}

struct EntryPoint {
  const char* name;
  std::function<xercesc::DOMDocument*(const std::string& bytes, const std::string& file)> parse;
};

const std::vector<EntryPoint>& entryPoints() {
  static const std::vector<EntryPoint> all = {
      {"vobParseDoc",
       [](const std::string& bytes, const std::string&) {
         // The length is passed explicitly, so a NUL in the text does not shorten what the parser
         // is given.
         return vobParseDoc(bytes.data(), static_cast<uint32_t>(bytes.size()), 0, nullptr);
       }},
      {"vobParseDoc namespaces",
       [](const std::string& bytes, const std::string&) {
         return vobParseDoc(bytes.data(), static_cast<uint32_t>(bytes.size()),
                            VOB_PARSE_NAMESPACES | VOB_PARSE_TRIM_WHITESPACE, nullptr);
       }},
      {"vobParseDocFromFile",
       [](const std::string&, const std::string& file) {
         return vobParseDocFromFile(file.c_str(), 0, nullptr);
       }},
      {"zemParseDocImpl",
       [](const std::string& bytes, const std::string&) {
         return zemParseDocImpl(bytes.data(), static_cast<uint32_t>(bytes.size()), 0, nullptr,
                                nullptr, nullptr, nullptr, nullptr);
       }},
  };
  return all;
}

class DocumentEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zemDomInit();
    // The process id keeps test processes running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("document_end_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& bytes) {
    const std::string file = (dir_ / "case.xml").string();
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before the caller opens the file. Each call replaces the previous document.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return file;
  }

  fs::path dir_;
};

// Each case runs through seven encodings and four entry points, 28 parses in all. Expat is asked
// first, so a wrong verdict in the cases file shows up under its name as well.
TEST_F(DocumentEndTest, EveryEntryPointAnswersAsARealParserInEveryEncoding) {
  const std::vector<Case> cases = readCases();
  // Without this floor a missing or emptied cases file would let the test pass with nothing
  // checked.
  ASSERT_GE(cases.size(), 15u);
  for (const Case& c : cases) {
    for (const Encoding& encoding : encodings()) {
      SCOPED_TRACE(c.name + " in " + encoding.name);
      const std::string bytes = encoding.encode(c.text);
      const std::string file = write(bytes);
      EXPECT_EQ(expatTakes(file), c.good) << "Expat";
      if (!c.xercesStopsAtNul) {
        EXPECT_EQ(xercesTakes(file), c.good) << "Xerces-C";
      }
      for (const EntryPoint& entry : entryPoints()) {
        std::string why;
        EXPECT_EQ(takes([&] { return entry.parse(bytes, file); }, why), c.good)
            << entry.name << ": " << why;
      }
    }
  }
}

TEST_F(DocumentEndTest, ARefusalSaysWhereTheContentAfterTheRootStarts) {
  // The length must be given, since the constructor would otherwise stop at the NUL: 4 bytes of
  // root, a newline, 2 spaces, the NUL and 4 letters make 12.
  const std::string bytes("<a/>\n  \0junk", 12);
  for (const EntryPoint& entry : entryPoints()) {
    std::string why;
    EXPECT_FALSE(takes([&] { return entry.parse(bytes, write(bytes)); }, why)) << entry.name;
    EXPECT_NE(why.find("comment or processing instruction expected"), std::string::npos)
        << entry.name << ": " << why;
    // The two spaces are characters 1 and 2 of the second line, so the position is that of the NUL
    // and not of the "junk" after it.
    EXPECT_NE(why.find("line 2, char 3"), std::string::npos) << entry.name << ": " << why;
  }
}

}  // namespace
