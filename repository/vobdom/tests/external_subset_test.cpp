// Files whose document type names an external DTD: what the DTD declares
// counts as it would read as the external subset, the document type keeps
// what the file gave it, and places after it stay the file's own. The
// program runs with no leak let pass, so a DTD read that loses memory
// fails it at exit.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "dom_test_support.h"
#include "vobdom/xml_parser.h"
#include "vobutil/error.h"

namespace {

class ExternalSubset : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("vobdom_subset_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) const {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::filesystem::path dir_;
};

std::string utf8(const XMLCh* text) {
  std::string out;
  for (const XMLCh* c = text; c && *c; ++c) {
    if (*c < 0x80) {
      out += static_cast<char>(*c);
    } else {  // the tests' texts stay below U+0800
      out += static_cast<char>(0xC0 | (*c >> 6));
      out += static_cast<char>(0x80 | (*c & 0x3F));
    }
  }
  return out;
}

// The text in UTF-16 with its byte-order mark (the tests' texts stay in
// the basic plane).
std::string utf16(const std::string& text, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
    unsigned unit = length == 1 ? c : c & (length == 2 ? 0x1F : 0x0F);
    for (size_t k = 1; k < length; ++k) unit = unit << 6 | (text[i + k] & 0x3F);
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += little ? std::string{low, high} : std::string{high, low};
    i += length;
  }
  return out;
}

TEST_F(ExternalSubset, DeclarationsCountAndTheDocumentTypeStaysTheFiles) {
  const struct {
    const char* dtd;
    const char* document;
    const char* body;  // the root written out again
    const char* publicId;
    const char* systemId;
    const char* internalSubset;
    XMLSize_t entities;  // declared in the file and its DTD, parameter ones too
  } cases[] = {
      {"<!ENTITY who \"world\"><!ATTLIST a x CDATA \"dflt\">",
       "<!DOCTYPE a SYSTEM \"ext.dtd\"><a>&who;</a>", "<a x=\"dflt\">world</a>", "", "ext.dtd", "",
       1},
      // The internal subset comes first, so its declaration wins.
      {"<!ENTITY who \"outer\">",
       "<!DOCTYPE a SYSTEM \"ext.dtd\" [<!ENTITY who \"inner\">]><a>&who;</a>", "<a>inner</a>", "",
       "ext.dtd", "<!ENTITY who \"inner\">", 1},
      // What only external markup may hold.
      {"<!ENTITY % on \"INCLUDE\"><![%on;[<!ENTITY who \"in\">]]><![IGNORE[<!ENTITY who \"out\">]]>"
       "<!ENTITY % kind \"CDATA\"><!ATTLIST a x %kind; \"k\">",
       "<!DOCTYPE a PUBLIC \"-//V//X\" 'ext.dtd'><a>&who;</a>", "<a x=\"k\">in</a>", "-//V//X",
       "ext.dtd", "", 3},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!ENTITY who \"declared\">",
       "<?xml version=\"1.0\"?>\n<!-- ] --><?pi ]?>\n<!DOCTYPE a\n  SYSTEM \"ext.dtd\"\n"
       "  [<!ENTITY br \"]\"><!-- ] -->]\n><a>&who;&br;</a>",
       "<a>declared]</a>", "", "ext.dtd", "<!ENTITY br \"]\"><!--  ]  -->", 2},
      {"<!ENTITY wer \"W\xC3\xB6rld\">",
       "<!DOCTYPE \xC3\xA4 SYSTEM \"\xC3\xB6.dtd\"><\xC3\xA4>&wer;</\xC3\xA4>",
       "<\xC3\xA4>W\xC3\xB6rld</\xC3\xA4>", "", "\xC3\xB6.dtd", "", 1},
  };
  for (const auto& c : cases) {
    for (const std::string& document :
         {std::string(c.document), utf16(c.document, true), utf16(c.document, false)}) {
      SCOPED_TRACE(document);
      write("ext.dtd", c.dtd);
      write("\xC3\xB6.dtd", c.dtd);
      const std::string doc = write("doc.xml", document);
      DocPtr parsed(vobParseDocFromFile(doc.c_str(), 0, nullptr));
      EXPECT_EQ(writeToString(parsed->getDocumentElement(), 0), c.body);
      const xercesc::DOMDocumentType* type = parsed->getDoctype();
      ASSERT_NE(type, nullptr);
      EXPECT_EQ(utf8(type->getPublicId()), c.publicId);
      EXPECT_EQ(utf8(type->getSystemId()), c.systemId);
      EXPECT_EQ(utf8(type->getInternalSubset()), c.internalSubset);
      EXPECT_EQ(type->getEntities()->getLength(), c.entities);
    }
  }
}

// A fault after the document type is placed where it stands in the file,
// as when the DTD is not read at all.
TEST_F(ExternalSubset, FaultsKeepTheirPlace) {
  write("ext.dtd", "<!ENTITY who \"world\">");
  for (const char* document : {"<!DOCTYPE a SYSTEM \"ext.dtd\"><a></b>",
                               "<!DOCTYPE a SYSTEM \"ext.dtd\" [<!ENTITY x \"y\">]><a></b>",
                               "<!DOCTYPE a\nSYSTEM \"ext.dtd\">\n<a></b>"}) {
    SCOPED_TRACE(document);
    const std::string doc = write("doc.xml", document);
    const auto message = [&](uint32_t options) {
      try {
        DocPtr parsed(vobParseDocFromFile(doc.c_str(), options, nullptr));
      } catch (const VobErrorFull& e) {
        return std::string(e.what());
      }
      return std::string("parsed");
    };
    const std::string read = message(0);
    EXPECT_NE(read.find(", char "), std::string::npos) << read;
    EXPECT_EQ(read, message(VOB_PARSE_NO_EXTERNAL | VOB_PARSE_EMPTY_MISSING_ENTITY));
  }
}

}  // namespace
