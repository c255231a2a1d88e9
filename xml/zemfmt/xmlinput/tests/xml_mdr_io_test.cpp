// Parsing and writing by stored XML document definitions: the definition's
// document type declaration spliced in, root checks, external references
// never followed, entity expansion bounded.
#include "zemfmt/xml_mdr_io.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "vobdom/dom_helpers.h"
#include "vobmf/def_domains.h"
#include "vobutil/return_codes.h"
#include "xmldoc/tests/xml_test_formats.h"
#include "xmlinput/buf_input_source.h"
#include "zemfmt/fmt_cache.h"
#include "zemutil/return_codes.h"

namespace {

class XmlMdrIoTest : public zem_test::XmlFormatsTest {
 protected:
  static const VobXmlDocDef& def(const char16_t* name) {
    static std::vector<ZemCachedFmtPtr> held;
    held.push_back(zemGetFmtCache().getFormat(
        VobDataDefDomain::getInstance().parseId(std::u16string(u":xs:") + name), nullptr));
    return static_cast<const VobXmlDocDef&>(held.back()->getDef());
  }

  // The parsed document's root element as text, or the failure's code.
  static std::string parse(const char16_t* name, const std::string& text, uint32_t* code) {
    *code = 0;
    try {
      xercesc::DOMDocument* doc =
          zemParseDocImpl(&def(name), text.data(), static_cast<uint32_t>(text.size()), 0, nullptr,
                          nullptr, nullptr, nullptr, nullptr);
      ZemDataBuffer out;
      zemWriteNodeImpl(def(u"order"), doc->getDocumentElement(), out, 0, nullptr);
      doc->release();
      return std::string(static_cast<const char*>(out.getBuffer()), out.getDataLen());
    } catch (const VobError& error) {
      *code = error.getReturnCode();
      return error.getErrorMessage();
    }
  }
};

TEST_F(XmlMdrIoTest, TheDefinitionsDoctypeTakesThePlaceOfTheSenders) {
  struct Case {
    const char* text;
    uint32_t code;
  } cases[] = {
      {"<memo><to>a</to><body>b</body></memo>", 0},
      {"<?xml version=\"1.0\"?><!-- x --><memo><to>a</to><body>b</body></memo>", 0},
      // The sender's declaration, which would reject the content, is dropped.
      {"<!DOCTYPE memo [<!ELEMENT memo EMPTY>]><memo><to>a</to><body>b</body></memo>", 0},
      {"<!DOCTYPE memo SYSTEM \"file:///etc/passwd\"><memo><to>a</to><body>b</body></memo>", 0},
      // The definition validates its input.
      {"<memo><to>a</to></memo>", ZEMRC_PARSE_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t code = 0;
    const std::string got = parse(u"memo", c.text, &code);
    EXPECT_EQ(code, c.code) << got;
    // The definition's attribute default proves its DTD was read.
    if (c.code == 0) {
      EXPECT_EQ(got, "<memo lang=\"en\"><to>a</to><body>b</body></memo>");
    }
  }
}

// A DTD kept only as the definition's external subset is read from the
// repository, with or without validation: its root and its defaults count.
TEST_F(XmlMdrIoTest, TheExternalSubsetOfTheRepositoryIsRead) {
  struct Case {
    const char16_t* def;
    const char* text;
    uint32_t code;
  } cases[] = {
      {u"memoext", "<memo><to>a</to><body>b</body></memo>", 0},
      {u"memoextv", "<memo><to>a</to><body>b</body></memo>", 0},
      {u"memoextv", "<!DOCTYPE memo SYSTEM \"memo.dtd\"><memo><to>a</to><body>b</body></memo>", 0},
      {u"memoextv", "<memo><to>a</to></memo>", ZEMRC_PARSE_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t code = 0;
    const std::string got = parse(c.def, c.text, &code);
    EXPECT_EQ(code, c.code) << got;
    if (c.code == 0) {
      EXPECT_EQ(got, "<memo lang=\"en\"><to>a</to><body>b</body></memo>");
    }
  }
}

TEST_F(XmlMdrIoTest, RootMismatchesWithoutValidation) {
  uint32_t code = 0;
  EXPECT_NE(parse(u"order", "<other/>", &code)
                .find("The root XML element 'other' does not match the name specified by the "
                      "data definition: 'order'."),
            std::string::npos);
  EXPECT_EQ(code, ZEMRC_DOC_TYPE_MISMATCH);
  EXPECT_NE(parse(u"porder", "<p:po xmlns:p=\"urn:else\"/>", &code).find("The URI of the root"),
            std::string::npos);
  EXPECT_EQ(code, ZEMRC_DOC_TYPE_MISMATCH);
  parse(u"porder", "<p:po xmlns:p=\"urn:po\"/>", &code);
  EXPECT_EQ(code, 0u);
}

// A document whose encoding nothing reads has no root to compare: the
// parse says what it could not read instead of naming an empty root.
TEST_F(XmlMdrIoTest, AnUnreadableEncodingIsNamedNotTakenForAnotherRoot) {
  struct Case {
    const char* text;
    const char* named;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"no-such\"?><order/>", "NO-SUCH"},
      {"<?xml version=\"1.0\" encoding=\"no-such\"?>\n<other/>", "NO-SUCH"},
      {"<?xml version='1.0' encoding='x-ebcdic-nowhere' standalone='yes'?><order/>",
       "X-EBCDIC-NOWHERE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t code = 0;
    const std::string got = parse(u"order", c.text, &code);
    EXPECT_EQ(code, ZEMRC_PARSE_ERROR) << got;
    EXPECT_NE(got.find(c.named), std::string::npos) << got;
    EXPECT_EQ(got.find("root XML element"), std::string::npos) << got;
  }
}

// A byte that is not UTF-8 is named where it stands in the sender's
// document: before the root (the scan for the root reads it), after it,
// and where the definition's doctype is spliced in.
TEST_F(XmlMdrIoTest, BytesThatAreNotUtf8AreNamedWhereTheyStand) {
  struct Case {
    const char16_t* def;
    const char* text;
    const char* place;
  } cases[] = {
      {u"order", "<?xml version=\"1.0\"?>\n<!-- \xC3\xA9t\xC3\xA9 \xFF -->\n<order/>",
       "( line 2, char 10 )"},
      {u"order", "<order>\n  <id>\xE2\x82\xAC\xE2\x82\xAC\xC3</id>\n</order>",
       "( line 2, char 9 )"},
      {u"memo", "<?xml version=\"1.0\"?>\n<memo><to>\xC3\xA9\xC0\xAF</to></memo>",
       "( line 2, char 12 )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t code = 0;
    const std::string got = parse(c.def, c.text, &code);
    EXPECT_EQ(code, ZEMRC_PARSE_ERROR) << got;
    EXPECT_NE(got.find(c.place), std::string::npos) << got;
  }
}

TEST_F(XmlMdrIoTest, TheDoctypeGoesBeforeTheRootAfterTheMark) {
  zemDomInit();
  std::string text("\xFF\xFE", 2);
  for (char c : std::string("<memo><to>a</to><body>b</body></memo>")) text += std::string{c, '\0'};
  ZemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()),
                           static_cast<uint32_t>(text.size()), def(u"memo"), nullptr, 0);
  std::unique_ptr<xercesc::BinInputStream> stream(source.makeStream());
  std::string delivered(source.getCount(), '\0');
  // Small reads cross every splice point.
  for (size_t at = 0; at < delivered.size();)
    at += stream->readBytes(reinterpret_cast<XMLByte*>(&delivered[at]),
                            std::min<size_t>(3, delivered.size() - at));
  EXPECT_EQ(delivered.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(delivered.substr(2, 4), std::string("<\0!\0", 4));
  EXPECT_EQ(delivered.substr(2 + source.getDtdDecl().size()), text.substr(2));
  uint32_t code = 0;
  EXPECT_EQ(parse(u"memo", text, &code), "<memo lang=\"en\"><to>a</to><body>b</body></memo>");
}

TEST_F(XmlMdrIoTest, FileAndHttpDoctypesAreNeverOpened) {
  // A listening socket that a fetch would connect to.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t size = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x.dtd";
  // A file whose content would break the parse if it were read.
  const std::string file = testing::TempDir() + "/zem_never_read.dtd";
  FILE* out = fopen(file.c_str(), "w");
  ASSERT_NE(out, nullptr);
  fputs("<!ELEMENT", out);
  fclose(out);
  for (const std::string& system : {"file://" + file, url}) {
    for (const char16_t* name : {u"order", u"memo"}) {
      const std::string root = name == std::u16string(u"order") ? "order" : "memo";
      const std::string body = root == "order" ? "<order/>" : "<memo><to/><body/></memo>";
      const std::string text = "<!DOCTYPE " + root + " SYSTEM \"" + system +
                               "\" [<!ENTITY % e SYSTEM \"" + system + "\"> %e;]>" + body;
      SCOPED_TRACE(text);
      uint32_t code = 0;
      const std::string got = parse(name, text, &code);
      // The external subset is the definition's (a DTD definition's
      // declaration replaces the sender's); an entity is looked for among
      // the repository's entity definitions only, and found nowhere.
      const bool repositoryLookup = got.find("VOBRC_UNKNOWN_OBJECT") != std::string::npos ||
                                    got.find("VOBRC_INVALID_IDSTR") != std::string::npos;
      EXPECT_TRUE(code == 0 || (code == ZEMRC_PARSE_ERROR && repositoryLookup)) << got;
    }
  }
  fcntl(listener, F_SETFL, O_NONBLOCK);
  EXPECT_LT(accept(listener, nullptr, nullptr), 0);
  close(listener);
  std::remove(file.c_str());
}

TEST_F(XmlMdrIoTest, BillionLaughsFailsWithAClearError) {
  // In the content, and in the root's attributes that the scan before the
  // parse reads.
  for (const char* use : {"<order>&l10;</order>", "<order a=\"&l10;\"/>"}) {
    SCOPED_TRACE(use);
    uint32_t code = 0;
    const std::string got = parse(u"order", zem_test::nestedEntities("order", use), &code);
    EXPECT_EQ(code, ZEMRC_PARSE_ERROR);
    // The parser refuses the nest where its first too large entity is
    // declared; the scan before the parse stops at its expansion count.
    EXPECT_TRUE(got.find("expands to more than 65536 characters") != std::string::npos ||
                got.find("more than '1000' entity expansions") != std::string::npos)
        << got;
  }
}

TEST_F(XmlMdrIoTest, XmlSchemasComeFromTheRepositoryOnly) {
  struct Case {
    const char* text;
    uint32_t code;
  } cases[] = {
      {"<i:inv xmlns:i=\"urn:inv\"><i:n>5</i:n></i:inv>", 0},
      {"<i:inv xmlns:i=\"urn:inv\"><i:n>five</i:n></i:inv>", ZEMRC_PARSE_ERROR},
      // Locations that the document names are never read.
      {"<i:inv xmlns:i=\"urn:inv\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
       "xsi:schemaLocation=\"urn:inv file:///etc/passwd urn:x http://127.0.0.1:1/x.xsd\">"
       "<i:n>7</i:n></i:inv>",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t code = 0;
    const std::string got = parse(u"inv", c.text, &code);
    EXPECT_EQ(code, c.code) << got;
  }
}

TEST_F(XmlMdrIoTest, ASchemaReferencedTwiceIsRefusedBeforeReading) {
  uint32_t code = 0;
  const std::string got = parse(u"twice", "not even XML", &code);
  EXPECT_EQ(code, VOBRC_INVALID_OBJECT);
  EXPECT_NE(got.find("Multiple references to XML Schema ':xs:'urn:inv.xsd''"), std::string::npos)
      << got;
}

TEST_F(XmlMdrIoTest, WritingPutsTheDoctypeInAndValidatesOutput) {
  uint32_t code = 0;
  xercesc::DOMDocument* doc = zemParseDocImpl(&def(u"memo"), "<memo><to/><body/></memo>", 25, 0,
                                              nullptr, nullptr, nullptr, nullptr, nullptr);
  ZemDataBuffer out;
  zemWriteNodeImpl(def(u"memo"), doc, out, 0, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(out.getBuffer()), out.getDataLen()).substr(0, 15),
            "<!DOCTYPE memo ");
  // "note" validates its output: a note with an element in it does not fit.
  xercesc::DOMDocument* note = zemParseDocImpl(nullptr, "<note><b/></note>", 17, 0, nullptr,
                                               nullptr, nullptr, nullptr, nullptr);
  ZemDataBuffer bad;
  try {
    zemWriteNodeImpl(def(u"note"), note, bad, 0, nullptr);
    ADD_FAILURE() << "not validated";
  } catch (const VobError& error) {
    code = error.getReturnCode();
  }
  EXPECT_EQ(code, ZEMRC_FORMAT_ERROR);
  EXPECT_GT(bad.getDataLen(), 0u);
  note->release();
  try {
    zemWriteNodeImpl(def(u"memo"), doc, out, 0x04, nullptr);
    ADD_FAILURE() << "option 0x04 accepted";
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), ZEMRC_INVALID_OPTIONS);
  }
  doc->release();
}

}  // namespace
