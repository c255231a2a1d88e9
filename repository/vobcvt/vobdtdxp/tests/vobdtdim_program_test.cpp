// vobdtdim run as a process over LDIF stores: DTD files stored as XML
// entities with their whole text, the destination namespaces created,
// reruns refused or replacing, a DTD whose external parameter entity
// leaves its folder refused, one holding a NUL refused, one too large for the store refused, and
// the command-line errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/tool_folder_test.h"

namespace {

// local.ent lies in the DTD's own folder but is not created by these tests, so the imports of this
// text also show that an entity which stays inside the folder does not stop the run.
constexpr const char* kDtd =
    "<!ELEMENT memo (to,body)>\n<!ELEMENT to (#PCDATA)>\n<!ELEMENT body (#PCDATA)>\n"
    "<!ENTITY % local SYSTEM \"local.ent\">\n%local;\n";

class VobdtdimTest : public harness::ToolFolderTest {
 protected:
  VobdtdimTest() : ToolFolderTest("vobdtdim") {}
  void SetUp() override {
    ToolFolderTest::SetUp();
    std::filesystem::create_directories(folder + "/in");
    // Binary mode keeps the bytes exact for the comparison with the export. The temporary stream
    // closes at the end of the statement, so the file is complete before a tool reads it.
    std::ofstream(folder + "/in/memo.dtd", std::ios::binary) << kDtd;
  }
};

TEST_F(VobdtdimTest, DtdsBecomeXmlEntitiesOfTheDestination) {
  // The destination a.b needs its parent too, so the three entries are a, a.b and the entity, in
  // that order.
  const harness::Result imported = run("vobdtdim", ldif({"-ns", "a.b", folder + "/in/memo.dtd"}));
  ASSERT_EQ(imported.code, 0) << imported.out;
  EXPECT_EQ(imported.out,
            "\nnamespace added          a\n"
            "namespace added          a.b\n"
            "xml entity added         a.b:memo.dtd\n"
            "\nImport has finished successfully\n     3 entries added\n");
  // The export must hold the text unchanged, with %local; still a reference and not replaced by
  // any content.
  const harness::Result exported = run("vobexp", ldif({"-q", "-ns", ":a.b", "-xe", "*"}));
  ASSERT_EQ(exported.code, 0) << exported.out;
  EXPECT_NE(exported.out.find(std::string("<![CDATA[") + kDtd + "]]>"), std::string::npos)
      << exported.out;

  // A file of zero bytes skips the entity scan and is still stored. Namespace a exists from the
  // first run, so it counts as skipped, and -name puts order in place of empty.dtd.
  std::ofstream(folder + "/in/empty.dtd");
  const harness::Result named =
      run("vobdtdim", ldif({"-ns", "a", "-name", "order", folder + "/in/empty.dtd"}));
  ASSERT_EQ(named.code, 0) << named.out;
  EXPECT_EQ(named.out,
            "\nWARNING: (namespace: a) already exists.\n"
            "xml entity added         a:order\n"
            "\nImport has finished successfully\n     1 entries skipped\n     1 entries added\n");
}

// DTDs of one declaration, with or without a line end, and ones whose
// scan ends early import alike and end with code 0.
TEST_F(VobdtdimTest, ShortDtdsImportCleanly) {
  const std::vector<std::string> dtds = {
      "<!ELEMENT a (#PCDATA)>",
      "<!ELEMENT a (#PCDATA)>\n",
      "<!ELEMENT a (b*)><!ELEMENT b EMPTY>",
      "<!ATTLIST a x CDATA \"1\">",
      "<!ENTITY e \"v\">",
      "",
  };
  for (size_t i = 0; i < dtds.size(); ++i) {
    // The index keeps the ids apart, short0.dtd to short5.dtd; with one shared name the second
    // pass would be refused as already existing.
    const std::string file = folder + "/in/short" + std::to_string(i) + ".dtd";
    std::ofstream(file, std::ios::binary) << dtds[i];
    const harness::Result imported = run("vobdtdim", ldif({"-q", file}));
    EXPECT_EQ(imported.code, 0) << dtds[i] << "\n" << imported.out;
    EXPECT_NE(imported.out.find("Import has finished successfully"), std::string::npos)
        << dtds[i] << "\n"
        << imported.out;
  }
}

// Three runs over one store: the first adds the entity, the second is refused without -o, and the
// third replaces it. Without -ns the entity is listed as plain memo.dtd, with no namespace in
// front.
TEST_F(VobdtdimTest, RerunsRefuseOrReplace) {
  ASSERT_EQ(run("vobdtdim", ldif({"-q", folder + "/in/memo.dtd"})).code, 0);
  const harness::Result again = run("vobdtdim", ldif({folder + "/in/memo.dtd"}));
  EXPECT_EQ(again.code, 1);
  EXPECT_NE(again.out.find("(xml entity: memo.dtd) already exists.\n"), std::string::npos)
      << again.out;
  EXPECT_NE(again.out.find("Import has finished with error\n     0 entries added\n"),
            std::string::npos);
  // A replacement has its own count, so the added count stays 0.
  const harness::Result replaced = run("vobdtdim", ldif({"-o", folder + "/in/memo.dtd"}));
  EXPECT_EQ(replaced.code, 0);
  EXPECT_EQ(replaced.out,
            "\nxml entity replaced      memo.dtd\n"
            "\nImport has finished successfully\n     1 entries replaced\n     0 entries added\n");
}

// An entity the LDIF store could not read back is refused by the store:
// the run fails, and the store still opens for the next tool.
TEST_F(VobdtdimTest, AnEntityPastTheStoreBoundsLeavesTheStoreReadable) {
  // The comment alone has 17 * 1024 * 1024 = 17825792 characters. The declarations after it are
  // the ones other tests import without error, which leaves the size as the reason for the
  // refusal.
  std::ofstream(folder + "/in/huge.dtd", std::ios::binary)
      << "<!-- " << std::string(17 * 1024 * 1024, 'x') << " -->\n"
      << kDtd;
  const harness::Result refused = run("vobdtdim", ldif({"-q", folder + "/in/huge.dtd"}));
  EXPECT_EQ(refused.code, 1) << refused.out;
  EXPECT_NE(refused.out.find("Administrative limit exceeded"), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find("Import has finished with error\n"), std::string::npos);
  // A second tool opens the same store, which shows that the refused write left it readable.
  const harness::Result exported = run("vobexp", ldif({"-q", "-xe", "*"}));
  EXPECT_EQ(exported.code, 0) << exported.out;
  EXPECT_NE(exported.out.find("Export has finished successfully\n"), std::string::npos)
      << exported.out;
}

TEST_F(VobdtdimTest, EntitiesLeavingTheFolderAreRefused) {
  // Three ways out of the folder: a parent path, an absolute path and a URL.
  for (const char* target : {"../secret.ent", "/etc/passwd", "http://example.com/x.ent"}) {
    SCOPED_TRACE(target);
    // Opening the stream truncates bad.dtd, so each pass holds just its own target. The %x; line
    // uses the entity after declaring it.
    std::ofstream(folder + "/in/bad.dtd")
        << "<!ELEMENT a (#PCDATA)>\n<!ENTITY % x SYSTEM \"" << target << "\">\n%x;\n";
    const harness::Result refused = run("vobdtdim", ldif({folder + "/in/bad.dtd"}));
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.out.find("External entity 'x' of '" + folder +
                               "/in/bad.dtd' points outside the folder of the file: " + target),
              std::string::npos)
        << refused.out;
    EXPECT_NE(refused.out.find("Import has finished with error\n     0 entries added\n"),
              std::string::npos);
  }
  // Checked once after the loop, as no pass may leave a trace in the store.
  EXPECT_EQ(harness::readFile(folder + "/store.ldif").find("bad.dtd"), std::string::npos);
}

// A DTD whose text holds a NUL is refused by name and offset, in UTF-8 and
// in UTF-16 after its mark, never stored cut at the NUL.
TEST_F(VobdtdimTest, AFileHoldingANulIsRefusedNotStoredCut) {
  // The NUL is appended as a char because a literal passed as a C string would end at it. Its
  // offset counts from 0: 22 characters of declaration, 1 line end and 6 of "<!-- x" put it at 29.
  const std::string utf8 = std::string("<!ELEMENT a (#PCDATA)>\n<!-- x") + '\0' + " -->\n";
  std::string utf16 = "\xFF\xFE";
  // Each ASCII character becomes its own byte followed by a zero byte, the little-endian order
  // that the mark FF FE announces. These zero bytes are halves of characters and must not be taken
  // for NULs; only the pair 00 00 is one.
  for (const char c : std::string("<!ELEMENT a (#PCDATA)>") + '\0' + "<!-- -->") {
    utf16 += c;
    utf16 += '\0';
  }
  // The expected offsets count characters, not bytes, and leave out the mark. In nul16.dtd the NUL
  // follows 22 characters, so 22 is expected although it starts at byte 2 + 44 = 46.
  const struct {
    const char* name;
    std::string bytes;
    int character;
  } cases[] = {{"nul8.dtd", utf8, 29}, {"nul16.dtd", utf16, 22}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder + "/in/" + c.name;
    std::ofstream(file, std::ios::binary) << c.bytes;
    const harness::Result refused = run("vobdtdim", ldif({file}));
    EXPECT_EQ(refused.code, 1) << refused.out;
    EXPECT_NE(refused.out.find("File " + file + " holds a NUL character at character " +
                               std::to_string(c.character) + " of its text"),
              std::string::npos)
        << refused.out;
    EXPECT_NE(refused.out.find("Import has finished with error\n     0 entries added\n"),
              std::string::npos)
        << refused.out;
  }
  // The search for "nul" covers both file names.
  EXPECT_EQ(harness::readFile(folder + "/store.ldif").find("nul"), std::string::npos);
}

TEST_F(VobdtdimTest, CommandLineErrors) {
  const std::string memo = folder + "/in/memo.dtd";
  // The arguments go to the tool as they are, without ldif(), since main() parses the command line
  // before it connects to a store. Giving memo twice counts as two files for -name, and a trailing
  // -name has no value left to read.
  const struct {
    std::vector<std::string> args;
    std::string start;
  } cases[] = {
      {{},
       "\nERROR: Empty DTD files list\nUsage: vobdtdim [connection] [options] dtd_file_list \n"},
      {{"-name", "order", memo, memo},
       "\nERROR: only one DTD file can be specified with -name option\n"},
      {{memo, "-name"}, "\nERROR: Missed argument for option 'name' \nUsage: vobdtdim"},
      {{"-o", "-o", memo}, "\nERROR: Option 'o' has been already defined\nUsage: vobdtdim"},
      {{"-ldif", "repo.ldif", "-h", "host1", memo}, "\nERROR: Specify either -ldif or -h -p\n"},
  };
  for (const auto& c : cases) {
    const harness::Result result = run("vobdtdim", c.args);
    EXPECT_EQ(result.code, 1);
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the usage text open.
    EXPECT_EQ(result.out.rfind(c.start, 0), 0u) << result.out;
  }
  const harness::Result usage = run("vobdtdim", {"-?"});
  EXPECT_EQ(usage.code, 0);
  EXPECT_EQ(usage.out.rfind("\nUsage: vobdtdim", 0), 0u) << usage.out;
  EXPECT_NE(usage.out.find("\t-name name   - overrides XML entity name in LDAP.\n"
                           "\t               one file only can be specified for this option.\n"),
            std::string::npos);
  // The pattern is one argument, so the parser accepts the list. The error comes from go(), after
  // the expansion has warned and returned no files.
  const harness::Result none = run("vobdtdim", ldif({folder + "/in/*.none"}));
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.out, "\nWARNING: file name not matched: " + folder +
                          "/in/*.none\nERROR: Empty DTD files list\n");
}

}  // namespace
