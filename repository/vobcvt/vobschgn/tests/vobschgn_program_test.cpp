// vobschgn run as a process over an LDIF store filled by the import tool:
// a record format of strings, numbers, a date, an optional item, a
// repeating group and a variant becomes a DTD and an XML Schema that
// Xerces-C loads and that judge the same sample documents alike; facets,
// per-format files and the command-line errors with their exit codes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/tool_folder_test.h"
#include "xml_validation.h"

namespace {

// Runs the import tool and the generator as child processes and judges them by exit code, printed
// text and the files they leave in the test folder. The fixture imports the format text below
// before every test, and tests that need other formats import a second file through the same
// ldif() arguments. Generated files are checked in two ways: by searching for exact pieces of
// text, and by letting the xml_check helpers count validation errors, where 0 means accepted.
// Tests that omit -f switch the working directory of the test process for the run and then restore
// it, because the output file then lands there.
constexpr const char* kFormats = R"(<VelaDirectory><Namespace name="shop"><MessageFormats>
<Group name="ORDER" type="implied" description="An order"><items>
 <item name="ID"><definition rdf:parseType="Inline"><String format="text" width="10"/></definition></item>
 <item name="QTY"><definition rdf:parseType="Inline"><Number format="text" presentation="integer"><width min="1" max="9"/></Number></definition></item>
 <item name="PRICE" definition="PRICE"/>
 <item name="DAY"><definition rdf:parseType="Inline"><DateTime format="text" presentation="YYYY-MM-DD"/></definition></item>
 <item name="NOTE"><occurs min="0" max="1"/><definition rdf:parseType="Inline"><String format="text" defaultValue="a\tb"><width min="0" max="20"/></String></definition></item>
 <item name="KIND"><definition rdf:parseType="Inline"><String format="text"><restriction><value>A</value><value>B</value><predicate>p</predicate></restriction></String></definition></item>
 <item name="LINE" definition="LINE"><occurs min="0"/></item>
 <item name="PAY" definition="PAY"/>
</items></Group>
<Number name="PRICE" format="binary" presentation="packedDecimal" numberOfDigits="7" decimalPointLocation="2"/>
<Group name="LINE" type="implied"><items>
 <item name="SKU"><definition rdf:parseType="Inline"><Binary format="text" presentation="hex" width="8"/></definition></item>
 <item name="COUNT"><definition rdf:parseType="Inline"><Number format="binary" presentation="int16"/></definition></item>
</items></Group>
<Variant name="PAY"><items><item definition="CARD"/><item definition="CASH"/></items></Variant>
<Group name="CARD" type="implied"><items><item name="NUMBER"><definition rdf:parseType="Inline"><String format="text" width="16"/></definition></item></items></Group>
<Group name="CASH" type="implied"><items><item name="AMOUNT"><definition rdf:parseType="Inline"><Number format="text" presentation="zonedDecimal" numberOfDigits="5"/></definition></item></items></Group>
</MessageFormats></Namespace></VelaDirectory>)";

// One group occurrence that satisfies the schema as well as the DTD: SKU has a text width of 8 hex
// digits, which is 4 bytes, so 0A0B0C0D meets the generated hexBinary length of 4.
constexpr const char* kLine = "<LINE><SKU>0A0B0C0D</SKU><COUNT>3</COUNT></LINE>";

// The root carries no prefix and no namespace, so the result can only be valid against a schema
// without a target namespace.
std::string order(const std::string& body) { return "<ORDER>" + body + "</ORDER>"; }

// Documents of the format: true when both the DTD and the schema accept it.
struct Sample {
  const char* what;
  std::string document;
  // A DTD sees only which elements occur and in what order, so a wrong value still gives true
  // here. In the table below the schema never accepts a document that the DTD rejects.
  bool validByDtd;
  bool validBySchema;
};

std::vector<Sample> samples() {
  // The first four required items in their declared order, with values that reach the facet
  // limits: ID has exactly 10 characters, and 12345.67 uses all 7 digits with 2 after the point.
  const std::string head =
      "<ID>ABCDEFGHIJ</ID><QTY>12</QTY><PRICE>12345.67</PRICE><DAY>2026-12-17</DAY>";
  const std::string cash = "<PAY><CASH><AMOUNT>12</AMOUNT></CASH></PAY>";
  const std::string card = "<PAY><CARD><NUMBER>1234567812345678</NUMBER></CARD></PAY>";
  // The order of the items matters because the content model is a sequence: a LINE after PAY is an
  // error even though LINE may occur any number of times. PAY holds exactly one of CARD and CASH,
  // so giving both fails as well.
  return {
      {"every item", order(head + "<NOTE>hi</NOTE><KIND>A</KIND>" + kLine + kLine + cash), true,
       true},
      {"no optional item, no line", order(head + "<KIND>B</KIND>" + card), true, true},
      {"missing ID",
       order("<QTY>12</QTY><PRICE>1</PRICE><DAY>2026-12-17</DAY><KIND>A</KIND>" + cash), false,
       false},
      {"line after the payment", order(head + "<KIND>A</KIND>" + cash + kLine), false, false},
      {"both alternatives",
       order(head + "<KIND>A</KIND><PAY><CASH><AMOUNT>1</AMOUNT></CASH>"
                    "<CARD><NUMBER>1234567812345678</NUMBER></CARD></PAY>"),
       false, false},
      {"unknown element", order(head + "<KIND>A</KIND><X/>" + cash), false, false},
      // Facets only an XML Schema can hold.
      {"value outside the enumeration", order(head + "<KIND>C</KIND>" + cash), true, false},
      {"ID too short",
       order("<ID>ABC</ID><QTY>12</QTY><PRICE>1</PRICE><DAY>2026-12-17</DAY>"
             "<KIND>A</KIND>" +
             cash),
       true, false},
      {"a date in another layout",
       order("<ID>ABCDEFGHIJ</ID><QTY>12</QTY><PRICE>1</PRICE><DAY>17.12.2026</DAY><KIND>A</KIND>" +
             cash),
       true, false},
  };
}

class VobschgnTest : public harness::ToolFolderTest {
 protected:
  VobschgnTest() : ToolFolderTest("vobschgn") {}
  // The base SetUp runs before folder is used. A failed ASSERT here is a fatal failure in SetUp,
  // so googletest skips the test body instead of running it against an incomplete store.
  void SetUp() override {
    ToolFolderTest::SetUp();
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before the import process opens it.
    std::ofstream(folder + "/formats.xml") << kFormats;
    const harness::Result imported = run("vobimp", ldif({"-q", "-f", folder + "/formats.xml"}));
    ASSERT_EQ(imported.code, 0) << imported.out;
  }
};

TEST_F(VobschgnTest, DtdAndSchemaJudgeTheSamplesAlike) {
  const harness::Result dtd =
      run("vobschgn", ldif({"-dtd", "-mf", ":shop:ORDER", "-f", folder + "/order.dtd"}));
  ASSERT_EQ(dtd.code, 0) << dtd.out;
  // The count covers the formats matched by -mf, not the declarations written: the file also
  // declares PAY, which ORDER refers to, yet 1 is reported.
  EXPECT_EQ(dtd.out,
            "Exported :shop:ORDER\n\nSchema generation done\n  1 definitions were exported\n");
  const std::string dtdText = harness::readFile(folder + "/order.dtd");
  EXPECT_NE(dtdText.find("<!-- DTD for Raw Vela Message Format :shop:ORDER -->"),
            std::string::npos);
  // The occurs limits become DTD operators: NOTE with min 0 and max 1 gives ?, LINE with min 0 and
  // no max gives *, and items without an occurs element get no operator.
  EXPECT_NE(dtdText.find("<!ELEMENT ORDER (ID,QTY,PRICE,DAY,NOTE?,KIND,LINE*,PAY)>"),
            std::string::npos)
      << dtdText;
  EXPECT_NE(dtdText.find("<!ELEMENT PAY (CARD|CASH)>"), std::string::npos) << dtdText;

  // The pattern ORD* selects the same single format that the DTD run named in full, so both files
  // describe ORDER.
  const harness::Result schema =
      run("vobschgn", ldif({"-xmlschema", "-mf", ":shop:ORD*", "-f", folder + "/order.xsd"}));
  ASSERT_EQ(schema.code, 0) << schema.out;
  std::string problem;
  // schemaLoadErrors returns -1 when no grammar could be made, so comparing with 0 catches that as
  // well as counted errors. It is an ASSERT because the verdicts in the loop mean nothing with a
  // schema that does not load.
  ASSERT_EQ(xml_check::schemaLoadErrors(folder + "/order.xsd", &problem), 0) << problem;

  // Only acceptance is compared, not the number of errors, since one mistake may be reported
  // several times. The helpers overwrite problem on each call with the first error, so it is empty
  // when a document was accepted against expectation.
  for (const Sample& sample : samples()) {
    SCOPED_TRACE(sample.what);
    EXPECT_EQ(xml_check::dtdErrors(sample.document, "ORDER", folder + "/order.dtd", &problem) == 0,
              sample.validByDtd)
        << problem;
    EXPECT_EQ(xml_check::schemaErrors(sample.document, folder + "/order.xsd", "", &problem) == 0,
              sample.validBySchema)
        << problem;
  }
}

TEST_F(VobschgnTest, TargetNamespaceWithPrefixAndQualifiedElements) {
  // Neither -dtd nor -xmlschema is given, and the result is still a schema: that is the default
  // output.
  const harness::Result schema =
      run("vobschgn", ldif({"-mf", ":shop:ORDER", "-tn", "urn:x:shop", "-pr", "p", "-q", "-f",
                            folder + "/ns.xsd"}));
  ASSERT_EQ(schema.code, 0) << schema.out;
  const std::string text = harness::readFile(folder + "/ns.xsd");
  // The search is for the whole start tag, so the order of the attributes is part of the
  // expectation, here and in the element searches that follow.
  EXPECT_NE(text.find("<xs:schema elementFormDefault=\"qualified\" targetNamespace=\"urn:x:shop\" "
                      "xmlns:p=\"urn:x:shop\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<xs:element name=\"ORDER\" type=\"p:ORDER\">"), std::string::npos);
  // Named types belong to the target namespace, so a reference to one needs the prefix: p:LINE,
  // not LINE. An item without a max becomes maxOccurs unbounded.
  EXPECT_NE(text.find("<xs:element maxOccurs=\"unbounded\" minOccurs=\"0\" name=\"LINE\" "
                      "type=\"p:LINE\"/>"),
            std::string::npos);
  std::string problem;
  ASSERT_EQ(xml_check::schemaLoadErrors(folder + "/ns.xsd", &problem), 0) << problem;
  // With elementFormDefault qualified the local elements are in the target namespace too, so every
  // element needs the prefix, not just the root.
  const std::string valid =
      "<p:ORDER xmlns:p=\"urn:x:shop\"><p:ID>ABCDEFGHIJ</p:ID><p:QTY>1</p:QTY><p:PRICE>1</p:PRICE>"
      "<p:DAY>2026-01-31</p:DAY><p:KIND>A</p:KIND><p:PAY><p:CASH><p:AMOUNT>1</p:AMOUNT></p:CASH>"
      "</p:PAY></p:ORDER>";
  EXPECT_EQ(xml_check::schemaErrors(valid, folder + "/ns.xsd", "urn:x:shop", &problem), 0)
      << problem;
  // order() builds an unprefixed root, which is in no namespace, while the schema declares ORDER
  // in urn:x:shop. The items after ID are missing too.
  EXPECT_GT(xml_check::schemaErrors(order("<ID>ABCDEFGHIJ</ID>"), folder + "/ns.xsd", "urn:x:shop"),
            0);
}

TEST_F(VobschgnTest, SimpleTypesAndFacets) {
  ASSERT_EQ(run("vobschgn", ldif({"-mf", ":shop:ORDER", "-f", folder + "/f.xsd"})).code, 0);
  const std::string text = harness::readFile(folder + "/f.xsd");
  // The pieces include line breaks and indentation, which ties each facet to its base type: inline
  // items sit at 12 spaces, the separately defined PRICE at 6. Hex width 8 gives length 4, as two
  // digits make a byte. The format text is a raw literal, so the default of NOTE is stored with a
  // backslash and a t; it is written as &#9; because a parser would normalise a literal tab in an
  // attribute to a space. The enumeration closes right after B, so the predicate of KIND adds
  // nothing there.
  for (const char* piece :
       {"<xs:restriction base=\"xs:string\">\n            <xs:length value=\"10\"/>",
        "<xs:restriction base=\"xs:integer\">\n            <xs:totalDigits value=\"9\"/>",
        "<xs:restriction base=\"xs:date\"/>",
        "<xs:element default=\"a&#9;b\" minOccurs=\"0\" name=\"NOTE\">",
        "<xs:maxLength value=\"20\"/>",
        "<xs:enumeration value=\"A\"/>\n            <xs:enumeration value=\"B\"/>\n"
        "          </xs:restriction>",
        "<xs:restriction base=\"xs:decimal\">\n      <xs:totalDigits value=\"7\"/>\n"
        "      <xs:fractionDigits value=\"2\"/>",
        "<xs:restriction base=\"xs:hexBinary\">\n            <xs:length value=\"4\"/>",
        "<xs:restriction base=\"xs:int\"/>",
        "<xs:totalDigits value=\"5\"/>\n            <xs:fractionDigits value=\"0\"/>",
        "<xs:complexType name=\"PAY\">", "<xs:choice>",
        "<xs:documentation>:shop:ORDER</xs:documentation>\n"
        "      <xs:documentation>An order</xs:documentation>"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;

  // The same format without facets has to lose every one of these elements and still load as a
  // schema.
  ASSERT_EQ(
      run("vobschgn", ldif({"-mf", ":shop:ORDER", "-nofacets", "-f", folder + "/n.xsd"})).code, 0);
  const std::string bare = harness::readFile(folder + "/n.xsd");
  for (const char* facet : {"xs:length", "xs:maxLength", "xs:totalDigits", "xs:enumeration"})
    EXPECT_EQ(bare.find(facet), std::string::npos) << facet;
  EXPECT_EQ(xml_check::schemaLoadErrors(folder + "/n.xsd"), 0);
}

// A record's default holding a byte no XML text has (LOW-VALUES, a control
// byte of VALUE X'..') is left out with a warning naming the item, so the
// schema still loads and claims no other default; the others are written.
TEST_F(VobschgnTest, DefaultsNoXmlTextHoldsAreLeftOutNamed) {
  struct Case {
    const char* item;
    // Four hex digits after \h give a character code, two give a raw byte. \h00FF is therefore a
    // known character, while \hFF has no meaning without a code page.
    const char* stored;   // the default as the formats file keeps it
    const char* written;  // the element's default attribute; null: none
    // Read only when written is null. If both are null, the message about bytes is expected
    // instead.
    const char* warning;  // the warning after the item's name, for none
  };
  const std::string noXml = " holds a character an XML Schema cannot hold (";
  const std::string bytes =
      " is given as bytes, whose characters depend on the record's code page: no default "
      "written.";
  // Positions in the messages count characters from 0, not the length of the escapes: in A\h0001B
  // the bad character is at 1, in AB\h0000 at 2. Tab and carriage return are allowed in XML, so
  // ENDS keeps its default, written as character references that survive attribute normalisation.
  const std::vector<Case> cases = {
      {"LOW", "\\h0000\\h0000\\h0000", nullptr, "Invalid character 0x0 at pos 0."},
      {"MID", "A\\h0001B", nullptr, "Invalid character 0x1 at pos 1."},
      {"NULEND", "AB\\h0000", nullptr, "Invalid character 0x0 at pos 2."},
      {"ENDS", "\\h0009A\\h000D", "&#9;A&#13;", nullptr},
      {"HIGH", "\\h00FF\\h00FF\\h00FF", "\xc3\xbf\xc3\xbf\xc3\xbf", nullptr},
      // As the copybook importer writes HIGH-VALUES, LOW-VALUES and X'00FF'.
      {"HIGHBYTES", "\\hFF\\hFF\\hFF", nullptr, nullptr},
      {"LOWBYTES", "\\h00\\h00\\h00", nullptr, nullptr},
      {"HEXBYTES", "\\h00\\hFF", nullptr, nullptr},
  };
  std::string items;
  for (const Case& c : cases)
    items += std::string("<item name=\"") + c.item +
             "\"><definition rdf:parseType=\"Inline\"><String format=\"text\" width=\"3\" "
             "defaultValue=\"" +
             c.stored + "\"/></definition></item>";
  std::ofstream(folder + "/defaults.xml")
      << "<VelaDirectory><Namespace name=\"shop\"><MessageFormats><Group name=\"DEFAULTS\" "
         "type=\"fixedWidth\"><items>"
      << items << "</items></Group></MessageFormats></Namespace></VelaDirectory>";
  ASSERT_EQ(run("vobimp", ldif({"-q", "-f", folder + "/defaults.xml"})).code, 0);
  const harness::Result made =
      run("vobschgn", ldif({"-mf", ":shop:DEFAULTS", "-f", folder + "/d.xsd"}));
  // A default that is left out is only a warning, so the exit code stays 0 and the schema is still
  // written.
  ASSERT_EQ(made.code, 0) << made.out;
  const std::string text = harness::readFile(folder + "/d.xsd");
  EXPECT_EQ(xml_check::schemaLoadErrors(folder + "/d.xsd"), 0) << text;
  for (const Case& c : cases) {
    // The default attribute is written before name. Finding the start tag directly followed by
    // name therefore proves that the element has no default, and no separate search for its
    // absence is needed.
    const std::string element = std::string("name=\"") + c.item + "\">";
    if (c.written) {
      EXPECT_NE(text.find(std::string("<xs:element default=\"") + c.written + "\" " + element),
                std::string::npos)
          << c.item << "\n"
          << text;
      continue;
    }
    EXPECT_NE(text.find("<xs:element " + element), std::string::npos) << c.item << "\n" << text;
    // For MID this gives: WARNING: The default value of MID holds a character an XML Schema cannot
    // hold (Invalid character 0x1 at pos 1.): no default written.
    const std::string warning = c.warning ? noXml + c.warning + "): no default written." : bytes;
    EXPECT_NE(made.out.find(std::string("WARNING: The default value of ") + c.item + warning),
              std::string::npos)
        << c.item << "\n"
        << made.out;
  }
}

TEST_F(VobschgnTest, OneFilePerFormatWithoutOutputFile) {
  const std::filesystem::path before = std::filesystem::current_path();
  // The child process inherits this directory, and without -f the generator writes there, naming
  // each file after its format.
  std::filesystem::current_path(folder);
  const harness::Result dtd = run("vobschgn", ldif({"-dtd", "-mf", ":shop:*"}));
  const harness::Result schema = run("vobschgn", ldif({"-mf", ":shop:LINE"}));
  // Restored before the first ASSERT, because a failing one returns at once and would leave the
  // test process in the folder of this test.
  std::filesystem::current_path(before);
  ASSERT_EQ(dtd.code, 0) << dtd.out;
  // The pattern matches everything in the namespace, but only the groups are exported, in the
  // order of the formats file. The number PRICE and the variant PAY get no file of their own.
  EXPECT_EQ(dtd.out,
            "Exported :shop:ORDER\nExported :shop:LINE\nExported :shop:CARD\nExported :shop:CASH\n"
            "\nSchema generation done\n  4 definitions were exported\n");
  for (const char* name : {"ORDER.dtd", "LINE.dtd", "CARD.dtd", "CASH.dtd"})
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << name;
  EXPECT_EQ(harness::readFile(folder + "/LINE.dtd").find("ORDER"), std::string::npos);
  ASSERT_EQ(schema.code, 0) << schema.out;
  EXPECT_EQ(xml_check::schemaLoadErrors(folder + "/LINE.xsd"), 0);
}

// Stored names that are no NCName (a COBOL name with a leading digit, the
// INI importer's "$pc$") are converted as the DTD generator converts them:
// the DTD and the schema of the format agree, and both judge documents.
TEST_F(VobschgnTest, NamesThatAreNoNCNameAreConvertedAlikeInDtdAndSchema) {
  std::ofstream(folder + "/odd.xml")
      << "<VelaDirectory><Namespace name=\"odd\"><MessageFormats>"
         "<Group name=\"RATE$pc$\" type=\"implied\"><items>"
         "<item name=\"1ST-QTY\"><definition rdf:parseType=\"Inline\"><String format=\"text\" "
         "width=\"2\"/></definition></item>"
         "<item name=\"$pc$RATE\" definition=\"2ND\"/></items></Group>"
         "<Group name=\"2ND\" type=\"implied\"><items><item name=\"V\"><definition "
         "rdf:parseType=\"Inline\"><String format=\"text\" width=\"1\"/></definition></item>"
         "</items></Group></MessageFormats></Namespace></VelaDirectory>";
  const harness::Result imported = run("vobimp", ldif({"-q", "-f", folder + "/odd.xml"}));
  ASSERT_EQ(imported.code, 0) << imported.out;
  const harness::Result dtd =
      run("vobschgn", ldif({"-dtd", "-mf", ":odd:RATE*", "-f", folder + "/odd.dtd"}));
  ASSERT_EQ(dtd.code, 0) << dtd.out;
  const harness::Result schema =
      run("vobschgn", ldif({"-mf", ":odd:RATE*", "-f", folder + "/odd.xsd"}));
  ASSERT_EQ(schema.code, 0) << schema.out;
  std::string problem;
  ASSERT_EQ(xml_check::schemaLoadErrors(folder + "/odd.xsd", &problem), 0)
      << problem << "\n"
      << harness::readFile(folder + "/odd.xsd");
  // Each $ becomes .ds. and a name that may not start as it does gets _. in front. RATE$pc$ turns
  // into RATE.ds.pc.ds. and 1ST-QTY into _.1ST-QTY. $pc$RATE first becomes .ds.pc.ds.RATE, whose
  // leading dot then needs the prefix too, giving _..ds.pc.ds.RATE.
  const std::string root = "RATE.ds.pc.ds.";
  const std::string good = "<" + root + "><_.1ST-QTY>12</_.1ST-QTY><_..ds.pc.ds.RATE><V>x</V>" +
                           "</_..ds.pc.ds.RATE></" + root + ">";
  // The names used here are all correct, so the rejection comes from the missing second item and
  // not from an unknown element.
  const std::string bad = "<" + root + "><_.1ST-QTY>12</_.1ST-QTY></" + root + ">";
  EXPECT_EQ(xml_check::dtdErrors(good, root, folder + "/odd.dtd", &problem), 0) << problem;
  EXPECT_EQ(xml_check::schemaErrors(good, folder + "/odd.xsd", "", &problem), 0) << problem;
  EXPECT_GT(xml_check::dtdErrors(bad, root, folder + "/odd.dtd"), 0);
  EXPECT_GT(xml_check::schemaErrors(bad, folder + "/odd.xsd", ""), 0);
}

// Numbers whose digits all lie after the point (V99, VPP99, packed and
// zoned): fractionDigits never exceed totalDigits, the schema loads, and
// it takes the values the field holds and no more fraction digits.
TEST_F(VobschgnTest, FractionOnlyNumbersGiveAValidSchema) {
  std::ofstream(folder + "/fraction.xml")
      << "<VelaDirectory><Namespace name=\"frac\"><MessageFormats>"
         "<Group name=\"F\" type=\"implied\"><items>"
         "<item name=\"Z\"><definition rdf:parseType=\"Inline\"><Number format=\"text\" "
         "presentation=\"zonedDecimal\" numberOfDigits=\"2\" decimalPointLocation=\"4\" "
         "signPosition=\"none\"/></definition></item>"
         "<item name=\"P\"><definition rdf:parseType=\"Inline\"><Number format=\"binary\" "
         "presentation=\"packedDecimal\" numberOfDigits=\"2\" decimalPointLocation=\"2\"/>"
         "</definition></item></items></Group></MessageFormats></Namespace></VelaDirectory>";
  const harness::Result imported = run("vobimp", ldif({"-q", "-f", folder + "/fraction.xml"}));
  ASSERT_EQ(imported.code, 0) << imported.out;
  const harness::Result schema = run("vobschgn", ldif({"-mf", ":frac:F", "-f", folder + "/f.xsd"}));
  ASSERT_EQ(schema.code, 0) << schema.out;
  const std::string text = harness::readFile(folder + "/f.xsd");
  // Z has 2 digits but a point location of 4, so totalDigits is raised to 4 to hold the
  // fractionDigits. P has 2 of each and needs no change.
  for (const char* piece :
       {"<xs:totalDigits value=\"4\"/>\n            <xs:fractionDigits value=\"4\"/>",
        "<xs:totalDigits value=\"2\"/>\n            <xs:fractionDigits value=\"2\"/>"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
  std::string problem;
  ASSERT_EQ(xml_check::schemaLoadErrors(folder + "/f.xsd", &problem), 0) << problem;
  // Each rejected row breaks one field only: 0.00991 has five fraction digits where Z allows four,
  // and 0.991 has three where P allows two. The minus in -0.01 does not count as a digit.
  struct Case {
    const char* z;
    const char* p;
    bool valid;
  } cases[] = {{"0.0099", "0.99", true},
               {"0.0001", "-0.01", true},
               {"0.00991", "0.99", false},
               {"0.0099", "0.991", false}};
  for (const Case& c : cases) {
    const std::string document = std::string("<F><Z>") + c.z + "</Z><P>" + c.p + "</P></F>";
    EXPECT_EQ(xml_check::schemaErrors(document, folder + "/f.xsd", "", &problem) == 0, c.valid)
        << document << ": " << problem;
  }
}

// Nothing matched, or a file that cannot be written: an error that names
// the file, exit code 1, and an existing file stays as it was.
TEST_F(VobschgnTest, FailuresAreReportedAndLeaveOldFilesAlone) {
  const std::string kept = folder + "/kept.xsd";
  std::ofstream(kept) << "old";
  const harness::Result none = run("vobschgn", ldif({"-mf", ":shop:NOPE*", "-f", kept}));
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.out, "No definitions were found.\n");
  EXPECT_EQ(harness::readFile(kept), "old");

  struct Unwritable {
    std::string path;
    // True leaves out -f, so the generator picks ORDER.xsd in the working directory, and the
    // message is expected to show that relative name instead of the full path.
    bool perFormat;
  } cases[] = {{folder + "/no/such/folder.xsd", false},
               {folder + "/adir", false},
               {folder + "/ORDER.xsd", true}};
  // A directory occupying the output name cannot be opened for writing whatever rights the test
  // runs with, unlike a read-only file, which root could still write.
  std::filesystem::create_directories(folder + "/adir");
  std::filesystem::create_directories(folder + "/ORDER.xsd");
  for (const Unwritable& c : cases) {
    SCOPED_TRACE(c.path);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const harness::Result failed =
        run("vobschgn",
            ldif(c.perFormat ? std::vector<std::string>{"-mf", ":shop:ORDER"}
                             : std::vector<std::string>{"-mf", ":shop:ORDER", "-f", c.path}));
    std::filesystem::current_path(before);
    EXPECT_EQ(failed.code, 1);
    const std::string name = c.perFormat ? "ORDER.xsd" : c.path;
    EXPECT_NE(failed.out.find("Cannot write the file '" + name + "'"), std::string::npos)
        << failed.out;
    // The format must not be announced before its file is known to be writable, so a failed run
    // shows no line of success at all.
    EXPECT_EQ(failed.out.find("Exported"), std::string::npos) << failed.out;
    EXPECT_EQ(failed.out.find("Schema generation done"), std::string::npos) << failed.out;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/adir"));
}

// An encoding no converter knows fails before any format is reported as
// exported, in both output modes, and leaves an older file alone; a known
// one still writes.
TEST_F(VobschgnTest, AnUnknownEncodingFailsBeforeAnythingIsExported) {
  const std::string kept = folder + "/kept.xsd";
  std::ofstream(kept) << "old";
  const std::vector<std::vector<std::string>> modes = {{"-mf", ":shop:ORDER", "-f", kept},
                                                       {"-mf", ":shop:ORDER"}};
  // Taken by value because the encoding option is appended to the arguments below. The traced size
  // tells the modes apart: 4 with -f, 2 without.
  for (std::vector<std::string> args : modes) {
    SCOPED_TRACE(args.size());
    args.insert(args.end(), {"-en", "no-such"});
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const harness::Result failed = run("vobschgn", ldif(args));
    std::filesystem::current_path(before);
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out.find("Exported"), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("no-such"), std::string::npos) << failed.out;
    EXPECT_EQ(failed.out.find("Schema generation done"), std::string::npos) << failed.out;
  }
  EXPECT_EQ(harness::readFile(kept), "old");
  // The mode without -f would have created this file in the folder, so its absence shows that
  // nothing was started there.
  EXPECT_FALSE(std::filesystem::exists(folder + "/ORDER.xsd"));

  // The same command with a known encoding replaces the kept file, so the earlier refusals were
  // due to the encoding name alone.
  const harness::Result latin =
      run("vobschgn", ldif({"-mf", ":shop:ORDER", "-f", kept, "-en", "ISO-8859-1"}));
  EXPECT_EQ(latin.code, 0) << latin.out;
  EXPECT_NE(harness::readFile(kept).find("encoding=\"ISO-8859-1\""), std::string::npos);
}

TEST_F(VobschgnTest, CommandLineErrors) {
  const std::string hint = "Type vobschgn -? for details about the command line arguments\n\n";
  struct Case {
    std::vector<std::string> args;
    // The whole output is compared, so even the space before the line break in the message about a
    // missing argument counts. An empty command line gives the hint without an ERROR line.
    std::string out;
    int code;
  } cases[] = {
      {{}, hint, 1},
      {{"-mf", "A*"}, "ERROR: Missed option 'f'\n" + hint, 1},
      {{"-dtd", "-xmlschema"},
       "ERROR: -dtd and -xmlschema cannot be specified together\n" + hint,
       1},
      {{"-q", "-mf", "A"}, "ERROR: -pr or -q cannot be specified without -tn\n" + hint, 1},
      {{"-tn", "urn:x", "-pr", "xs", "-mf", "A"},
       "ERROR: Bad argument for option 'pr'\n" + hint,
       1},
      {{"-dtd", "-rn", "two"}, "ERROR: Bad argument for option 'rn'\n" + hint, 1},
      {{"-mf", "a", "-mf", "b"}, "ERROR: Option 'mf' has been already defined\n" + hint, 1},
      {{"-mf"}, "ERROR: Missed argument for option 'mf' \n" + hint, 1},
      {{"-bogus"}, "ERROR: Unknown option '-bogus'\n" + hint, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    // The arguments go in without ldif(), so the table holds everything the generator is given.
    // The prefix xs is refused because generated schemas already bind it to the XML Schema
    // namespace.
    const harness::Result result = run("vobschgn", c.args);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.out, c.out);
  }
  // -q without -tn is accepted with -dtd; -? wins over conflicts read before it.
  EXPECT_EQ(
      run("vobschgn", ldif({"-dtd", "-q", "-mf", ":shop:CASH", "-f", folder + "/q.dtd"})).code, 0);
  const harness::Result help = run("vobschgn", {"-dtd", "-xmlschema", "-?"});
  EXPECT_EQ(help.code, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test: the help text
  // must begin with the usage line, with no error about the conflicting options before it.
  EXPECT_EQ(help.out.rfind("Usage: vobschgn <format> [<dtd>|[<schema>]] [<connection>] [<output>] "
                           "[-?]\n\n<format>: -mf format[*]\n",
                           0),
            0u)
      << help.out;
  EXPECT_NE(help.out.find("  -q        : elementFormDefault=\"qualified\"\n"), std::string::npos);
  EXPECT_NE(help.out.find("  -f outFile: Specifies the output file name for generated schema.\n"),
            std::string::npos);
}

}  // namespace
