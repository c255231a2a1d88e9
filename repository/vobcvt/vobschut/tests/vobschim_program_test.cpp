// vobschim run as a process over LDIF stores: schemas with a target
// namespace, includes and imports stored as they are and their documents
// then recognised by the record-format library; DTDs stored as XML
// entities; kinds, conflicts, names and command-line errors; and the round
// trip generate, import, export with the same judgement of the samples.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/tool_folder_test.h"
#include "vela_test/ldif_directory.h"
#include "xml_validation.h"
#include "zemfmt/msg_recognizer.h"

namespace {

constexpr const char* kMain =
    "<?xml version=\"1.0\"?>\n"
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:x:shop\"\n"
    "    xmlns:shop=\"urn:x:shop\" xmlns:o=\"urn:x:other\" elementFormDefault=\"qualified\">\n"
    "  <xs:include schemaLocation=\"common.xsd\"/>\n"
    "  <xs:import namespace=\"urn:x:other\" schemaLocation=\"other.xsd\"/>\n"
    "  <xs:element name=\"order\"><xs:complexType><xs:sequence>\n"
    "    <xs:element name=\"id\" type=\"shop:Id\"/><xs:element ref=\"o:note\"/>\n"
    "  </xs:sequence></xs:complexType></xs:element>\n"
    "</xs:schema>\n";
constexpr const char* kCommon =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:x:shop\">\n"
    "  <xs:simpleType name=\"Id\"><xs:restriction base=\"xs:string\"/></xs:simpleType>\n"
    "</xs:schema>\n";
constexpr const char* kOther =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "targetNamespace=\"http://example.com/schemas/other.v2/\">\n"
    "  <xs:element name=\"note\" type=\"xs:string\"/>\n"
    "</xs:schema>\n";
constexpr const char* kDtd =
    "<!ELEMENT memo (#PCDATA)>\n<!ENTITY % part SYSTEM \"part.ent\">\n%part;\n";

class VobschimTest : public harness::ToolFolderTest {
 protected:
  VobschimTest() : ToolFolderTest("vobschim") {}
  void SetUp() override {
    ToolFolderTest::SetUp();
    std::filesystem::create_directories(folder + "/in");
    write("in/main.xsd", kMain);
    write("in/common.xsd", kCommon);
    write("in/other.xsd", kOther);
  }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(folder + "/" + name, std::ios::binary) << text;
  }
  std::string exported(const std::vector<std::string>& filter) const {
    const harness::Result result = run("vobexp", ldif(filter));
    EXPECT_EQ(result.code, 0) << result.out;
    return result.out;
  }
};

TEST_F(VobschimTest, SchemasWithIncludesAndImportsAreStoredAndTheirDocumentsRecognised) {
  // The context record's namespace, where the recognizer starts looking.
  const harness::Result imported = run("vobschim", ldif({"-ns", "ns1", folder + "/in/*.xsd"}));
  ASSERT_EQ(imported.code, 0) << imported.out;
  EXPECT_EQ(imported.out,
            "\nnamespace added          ns1\n"
            "xml schema added         ns1:common.xsd\n"
            "xml schema added         ns1:main.xsd\n"
            "xml schema added         ns1:other.xsd\n"
            "\nImport has finished successfully\n     4 entries added\n");
  const std::string stored = exported({"-q", "-ns", ":ns1", "-xs", "*"});
  EXPECT_NE(stored.find("<XmlSchema name=\"main.xsd\" namespacePrefix=\"shop\""), std::string::npos)
      << stored;
  EXPECT_NE(stored.find("<XmlSchema name=\"other.xsd\" namespacePrefix=\"other\""),
            std::string::npos);
  // Included and imported files are stored as they are, never merged in.
  EXPECT_NE(stored.find(std::string("<document><![CDATA[") + kMain + "]]></document>"),
            std::string::npos);

  // An XML document definition over the imported schema.
  std::ofstream(folder + "/doc.xml")
      << "<VelaDirectory><Namespace name=\"ns1\"><MessageFormats>"
         "<XmlDocument name=\"orderdoc\" docName=\"order\" xmlSchema=\"main.xsd\"/>"
         "</MessageFormats></Namespace></VelaDirectory>";
  const harness::Result documents = run("vobimp", ldif({"-q", "-f", folder + "/doc.xml"}));
  ASSERT_EQ(documents.code, 0) << documents.out;

  vela_test::useDirectory("file://" + folder + "/store.ldif/" + harness::kContext);
  const std::string message = "<s:order xmlns:s=\"urn:x:shop\"><s:id>1</s:id></s:order>";
  ZemMsgRecognizer recognizer;
  recognizer.recognize(message.data(), static_cast<uint32_t>(message.size()));
  EXPECT_EQ(recognizer.getState(), ZemMsgRecognizer::REC_FOUND);
  EXPECT_EQ(recognizer.getDataDefId().print(), ":ns1:orderdoc");
  const std::string foreign = "<s:order xmlns:s=\"urn:x:elsewhere\"/>";
  ZemMsgRecognizer stranger;
  stranger.recognize(foreign.data(), static_cast<uint32_t>(foreign.size()));
  EXPECT_EQ(stranger.getState(), ZemMsgRecognizer::REC_NO_DEFINITION);
}

TEST_F(VobschimTest, GeneratedSchemaRoundTripsThroughTheRepository) {
  std::ofstream(folder + "/formats.xml")
      << "<VelaDirectory><Namespace name=\"fm\"><MessageFormats>"
         "<Group name=\"REC\" type=\"implied\"><items>"
         "<item name=\"a\"><definition rdf:parseType=\"Inline\"><String format=\"text\" "
         "width=\"4\"/>"
         "</definition></item>"
         "<item name=\"b\"><occurs min=\"0\" max=\"3\"/><definition rdf:parseType=\"Inline\">"
         "<Number format=\"text\" presentation=\"integer\" width=\"3\"/></definition></item>"
         "</items></Group></MessageFormats></Namespace></VelaDirectory>";
  ASSERT_EQ(run("vobimp", ldif({"-q", "-f", folder + "/formats.xml"})).code, 0);
  const std::string generated = folder + "/rec.xsd";
  ASSERT_EQ(run("vobschgn", ldif({"-mf", ":fm:REC", "-tn", "urn:rec", "-f", generated})).code, 0);
  const harness::Result imported = run("vobschim", ldif({"-xmlschema", "-ns", "fm", generated}));
  ASSERT_EQ(imported.code, 0) << imported.out;

  const std::string stored = exported({"-q", "-ns", ":fm", "-xs", "rec.xsd"});
  const size_t begin = stored.find("<![CDATA[");
  const size_t end = stored.find("]]>");
  ASSERT_TRUE(begin != std::string::npos && end != std::string::npos) << stored;
  const std::string back = folder + "/back.xsd";
  std::ofstream(back, std::ios::binary) << stored.substr(begin + 9, end - begin - 9);

  const std::string ns = " xmlns=\"urn:rec\"";
  const struct {
    std::string document;
    bool valid;
  } samples[] = {
      {"<REC" + ns + "><a xmlns=\"\">abcd</a></REC>", true},
      {"<REC" + ns + "><a xmlns=\"\">abcd</a><b xmlns=\"\">1</b><b xmlns=\"\">22</b></REC>", true},
      {"<REC" + ns + "><a xmlns=\"\">abc</a></REC>", false},
      {"<REC" + ns + "><b xmlns=\"\">1</b></REC>", false},
      {"<REC" + ns + "><a xmlns=\"\">abcd</a><b xmlns=\"\">1234</b></REC>", false},
      {"<REC><a>abcd</a></REC>", false},
  };
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.document);
    EXPECT_EQ(xml_check::schemaErrors(sample.document, generated, "urn:rec") == 0, sample.valid);
    EXPECT_EQ(xml_check::schemaErrors(sample.document, back, "urn:rec") == 0, sample.valid);
  }
}

TEST_F(VobschimTest, KindsConflictsAndNames) {
  write("in/memo.xsd", kDtd);  // the extension plays no part
  write("in/plain.xml", "<order/>");
  write("in/junk.txt", "neither <xml nor DTD");
  const harness::Result dtd =
      run("vobschim", ldif({"-uri", "v1_%%", folder + "/in/memo.xsd", folder + "/in/junk.txt",
                            folder + "/in/other.xsd"}));
  ASSERT_EQ(dtd.code, 0) << dtd.out;
  EXPECT_NE(dtd.out.find("WARNING: '" + folder + "/in/junk.txt' is not a valid DTD file\n\t"),
            std::string::npos)
      << dtd.out;
  EXPECT_NE(dtd.out.find("xml entity added         v1_memo.xsd\n"
                         "xml schema added         v1_other.xsd\n"),
            std::string::npos)
      << dtd.out;
  const std::string entities = exported({"-q", "-xe", "*"});
  EXPECT_NE(entities.find("systemId=\"v1_memo.xsd\""), std::string::npos) << entities;

  const struct {
    std::vector<std::string> args;
    std::string message;
  } conflicts[] = {
      {{"-xmlschema", folder + "/in/memo.xsd"},
       "ERROR: '" + folder + "/in/memo.xsd' does not contain the schema of requested type\n"},
      {{"-dtd", folder + "/in/main.xsd"},
       "ERROR: '" + folder + "/in/main.xsd' does not contain the schema of requested type\n"},
      {{folder + "/in/main.xsd", folder + "/in/plain.xml"},
       "ERROR: '" + folder + "/in/plain.xml' does not contain the schema of requested type\n"},
  };
  for (const auto& c : conflicts) {
    const harness::Result result = run("vobschim", ldif(c.args));
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "\n" + c.message);
  }
  // Nothing of a refused run was written.
  EXPECT_EQ(exported({"-q", "-xs", "main.xsd"}).find("main.xsd"), std::string::npos);

  const harness::Result again = run("vobschim", ldif({"-uri", "v1_%%", folder + "/in/other.xsd"}));
  EXPECT_EQ(again.code, 1);
  EXPECT_NE(again.out.find("\n(xml schema: v1_other.xsd) already exists.\n"), std::string::npos)
      << again.out;
  const harness::Result replaced =
      run("vobschim", ldif({"-o", "-q", "-uri", "v1_%%", folder + "/in/other.xsd"}));
  EXPECT_EQ(replaced.code, 0);
  EXPECT_NE(replaced.out.find("     1 entries replaced\n"), std::string::npos) << replaced.out;
}

TEST_F(VobschimTest, EscapingEntitiesAreRefused) {
  write("in/escape.dtd", "<!ENTITY % up SYSTEM \"../../etc/passwd\">\n%up;\n");
  const harness::Result result = run("vobschim", ldif({folder + "/in/escape.dtd"}));
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.out.find("External entity 'up' of '" + folder +
                            "/in/escape.dtd' points outside the folder of the file: "
                            "../../etc/passwd"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("Import has finished with error\n     0 entries added\n"),
            std::string::npos);
}

// A schema that holds a NUL after its root's start tag is recognised
// before the NUL is met; it is refused, never stored cut there.
TEST_F(VobschimTest, ASchemaHoldingANulIsRefusedNotStoredCut) {
  std::string text = kCommon;
  text.insert(text.find("<xs:simpleType"), 1, '\0');
  write("in/nul.xsd", text);
  const harness::Result result = run("vobschim", ldif({folder + "/in/nul.xsd"}));
  EXPECT_EQ(result.code, 1) << result.out;
  EXPECT_NE(result.out.find("File " + folder + "/in/nul.xsd holds a NUL character at character " +
                            std::to_string(text.find('\0')) + " of its text"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("Import has finished with error\n     0 entries added\n"),
            std::string::npos)
      << result.out;
}

TEST_F(VobschimTest, CommandLineErrors) {
  const harness::Result unknown = run("vobschim", {"-?"});
  EXPECT_EQ(unknown.code, 0);
  EXPECT_EQ(unknown.out.rfind("\nUsage: vobschim [connection] [options] xml_schema_file_list \n\n"
                              "connection: [-ldif file] [-h host] [-p port] [-D user] [-w pwd]\n",
                              0),
            0u)
      << unknown.out;
  EXPECT_NE(unknown.out.find("\t-?           - prints this usage message\n\n"), std::string::npos);

  const struct {
    std::vector<std::string> args;
    std::string start;
  } cases[] = {
      {{},
       "\nERROR: There is no any file on command line.\nYou should specify at least one file "
       "for processing\nUsage: vobschim"},
      {{"-uri", "lib.xsd", "a.xsd", "b.xsd"},
       "\nWARNING: file name not matched: a.xsd\nWARNING: file name not matched: b.xsd\n"},
      {{"-q", "-q", "a.xsd"}, "\nERROR: Option 'q' has been already defined\nUsage: vobschim"},
      {{"-ldif", "x", "-h", "y", "a.xsd"},
       "\nERROR: Specify either -ldif or -h -p\nUsage: vobschim"},
  };
  for (const auto& c : cases) {
    const harness::Result result = run("vobschim", c.args);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out.rfind(c.start, 0), 0u) << result.out;
  }
  const std::string a = folder + "/in/main.xsd";
  const std::string b = folder + "/in/other.xsd";
  const harness::Result extra = run("vobschim", {"-uri", "lib.xsd", a, b});
  EXPECT_EQ(extra.code, 1);
  EXPECT_EQ(extra.out,
            "\nERROR: Only one file can be specified with -uri option or \n\"%%\" placeholder must "
            "be specified in -uri param\n");
  const harness::Result both = run("vobschim", {"-dtd", "-xmlschema", a});
  EXPECT_EQ(both.out,
            "\nERROR: Mutual exclusive switches (\"-dtd\" and \"-xmlschema\") were "
            "specified on command line\n");
  const harness::Result none = run("vobschim", ldif({folder + "/in/*.none"}));
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.out, "\nWARNING: file name not matched: " + folder +
                          "/in/*.none\nERROR: There is no any file on command line.\nYou should "
                          "specify at least one file for processing\n");
}

}  // namespace
