// vobedim run as a process over LDIF stores and a private slapd: the
// definitions it stores (read back with the export tool, item by item),
// the editor's dictionary objects, reruns with and without -o, and the
// command-line and file errors with their exit codes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/repository_base.h"
#include "harness/run_harness.h"
#include "order_ini.h"
#include "slapd_test/slapd_server.h"

namespace {

using vobedim_test::kOrderIni;
// Express as vobexp prints it. CHAR becomes a blank-padded string of the given width, INT 4 an
// int32 and BREAKOUT a binary without a width, while Hdr is a reference to its own definition.
// Note and Rest are present although the INI file excludes them, since exclusion concerns only the
// column filter.
constexpr const char* kExpress =
    "        <Group name=\"Express\" type=\"implied\" version=\"320\">\n"
    "          <items>\n"
    "            <item name=\"Kind\" occurs=\"1\">\n"
    "              <definition rdf:parseType=\"Inline\">\n"
    "                <String format=\"text\" pad=\" \" width=\"4\"/>\n"
    "              </definition>\n"
    "            </item>\n"
    "            <item definition=\"Hdr\" name=\"Hdr\" occurs=\"1\"/>\n"
    "            <item name=\"Amount\" occurs=\"1\">\n"
    "              <definition rdf:parseType=\"Inline\">\n"
    "                <Number format=\"binary\" presentation=\"int32\"/>\n"
    "              </definition>\n"
    "            </item>\n"
    "            <item name=\"Note\" occurs=\"1\">\n"
    "              <definition rdf:parseType=\"Inline\">\n"
    "                <String format=\"text\" pad=\" \" width=\"10\"/>\n"
    "              </definition>\n"
    "            </item>\n"
    "            <item name=\"Rest\" occurs=\"1\">\n"
    "              <definition rdf:parseType=\"Inline\">\n"
    "                <Binary format=\"binary\"/>\n"
    "              </definition>\n"
    "            </item>\n"
    "          </items>\n"
    "        </Group>\n";

// The LDIF text with its folded lines joined.
std::string unfolded(const std::string& path) {
  std::string text = harness::readFile(path);
  // LDIF continues a long line with a line feed and one blank; removing both lets a search match
  // across the fold.
  for (size_t at; (at = text.find("\n ")) != std::string::npos;) text.erase(at, 2);
  return text;
}

// Each test gets its own folder with an empty LDIF store and the sample INI file.
class VobedimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs that happen at the same time apart.
    folder = std::filesystem::temp_directory_path() /
             ("vobedim-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    harness::writeEmptyStore(folder + "/store.ldif");
    std::ofstream(folder + "/order.ini") << kOrderIni;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Puts the store and context options in front of the given arguments.
  std::vector<std::string> ldif(std::vector<std::string> args) const {
    args.insert(args.begin(), {"-ldif", folder + "/store.ldif", "-ctx", harness::kContext});
    return args;
  }
  static harness::Result run(const char* name, const std::vector<std::string>& args) {
    return harness::runProgram(harness::toolPath(name), args, {"PYLNODENAME=none"});
  }

  std::string folder;
};

// A first import into an empty store, checked through the program's output, the export tool, the
// checker and the raw store text.
TEST_F(VobedimTest, ImportsDefinitionsAndDictionaries) {
  // Without -u the user comes from -D: "cn=admin" gives the "admin" found in the dictionary
  // entries below.
  const harness::Result imported = run("vobedim", ldif({"-D", "cn=admin", folder + "/order.ini"}));
  ASSERT_EQ(imported.code, 0) << imported.out;
  // Compared in full, so the order counts: the outer namespace before the inner one, the
  // definitions in file order, the dictionaries last. Two of each make the 6 entries.
  EXPECT_EQ(imported.out,
            "\nnamespace added          OrvaneSamples\n"
            "namespace added          OrvaneSamples.QuelEditor\n"
            "message format added     OrvaneSamples.QuelEditor:Express\n"
            "message format added     OrvaneSamples.QuelEditor:Hdr\n"
            " added                   Quelmsg_DataVariants\n"
            " added                   Quelmsg_DataFilters\n"
            "\nImport has finished successfully\n     6 entries added\n");

  const harness::Result exported = run("vobexp", ldif({"-q", "-ns", "OrvaneSamples.QuelEditor"}));
  ASSERT_EQ(exported.code, 0) << exported.out;
  EXPECT_NE(exported.out.find(kExpress), std::string::npos) << exported.out;
  // This is Len of Hdr, whose INT 2 becomes an int16.
  EXPECT_NE(exported.out.find("<Number format=\"binary\" presentation=\"int16\"/>"),
            std::string::npos);
  // The built-in structure in the INI file must not reach the repository.
  EXPECT_EQ(exported.out.find("MQMD"), std::string::npos);
  const harness::Result checked =
      run("vobcheck", ldif({"-syntax_only", "-ns", ":OrvaneSamples.QuelEditor"}));
  EXPECT_EQ(checked.code, 0) << checked.out;
  // Express and Hdr; the dictionary objects are not counted as definitions.
  EXPECT_NE(checked.out.find("     2 definition(s) processed\n"), std::string::npos);

  const std::string store = unfolded(folder + "/store.ldif");
  // The variant and its row filter refer to the base format Order, which is not itself stored,
  // while the column filter refers to the stored Express. The first and the last text are cut
  // short on purpose of matching a prefix of the entry.
  for (const char* entry :
       {"entry: Express=200;y;admin;:OrvaneSamples.QuelEditor:Order;Express_row;:OrvaneSampl",
        "entry: Express_row=200;y;admin;row;data;:OrvaneSamples.QuelEditor:Order;Kind==\"EXPR\"",
        "entry: Express_column=200;y;admin;column;data;:OrvaneSamples.QuelEditor:Express;Kind,Hd"})
    EXPECT_NE(store.find(entry), std::string::npos) << entry << "\n" << store;
}

// Three runs over one store: a first import, a rerun without -o that must stop, and one with -o
// that must replace.
TEST_F(VobedimTest, RerunsRefuseOrReplace) {
  // The value holds an "=", which shows that only a -D value is cut at that sign.
  ASSERT_EQ(run("vobedim", ldif({"-u", "x=y", "-q", folder + "/order.ini"})).code, 0);
  EXPECT_NE(unfolded(folder + "/store.ldif").find(";x=y;"), std::string::npos)
      << "-u is taken unchanged";

  const harness::Result again = run("vobedim", ldif({"-u", "other", folder + "/order.ini"}));
  // Existing namespaces are skipped with a warning, but an existing definition ends the run, which
  // is why just the 2 namespaces are counted.
  EXPECT_EQ(again.code, 1);
  EXPECT_NE(again.out.find("WARNING: (namespace: OrvaneSamples) already exists.\n"),
            std::string::npos)
      << again.out;
  EXPECT_NE(again.out.find("(message format: OrvaneSamples.QuelEditor:Express) already exists."),
            std::string::npos);
  EXPECT_NE(again.out.find("Import has finished with error\n     2 entries skipped\n"),
            std::string::npos);
  // The run stopped at the first write, so the dictionaries never got the new user.
  EXPECT_EQ(unfolded(folder + "/store.ldif").find(";other;"), std::string::npos);

  const harness::Result replaced =
      run("vobedim", ldif({"-u", "other", "-o", "-q", folder + "/order.ini"}));
  EXPECT_EQ(replaced.code, 0) << replaced.out;
  // The namespaces are skipped even with -o; the 4 replaced entries are Express, Hdr and the two
  // dictionaries.
  EXPECT_NE(
      replaced.out.find("     2 entries skipped\n     4 entries replaced\n     0 entries added\n"),
      std::string::npos)
      << replaced.out;
  EXPECT_NE(unfolded(folder + "/store.ldif").find(";other;"), std::string::npos);
}

// A file that fails while it is read stores nothing.
TEST_F(VobedimTest, BadFileStoresNothing) {
  std::ofstream(folder + "/bad.ini") << "FORMAT A\nCHAR 4 INCLUDE X\nFORMAT B\nINT 3 INCLUDE Y\n";
  const std::string before = harness::readFile(folder + "/store.ldif");
  const harness::Result bad = run("vobedim", ldif({"-u", "u", folder + "/bad.ini"}));
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.out.find("File '" + folder + "/bad.ini', line 4: Internal error: 0"),
            std::string::npos)
      << bad.out;
  // Not even the destination namespaces are added, as they are only queued until the whole file
  // has been read.
  EXPECT_NE(bad.out.find("Import has finished with error\n     0 entries added\n"),
            std::string::npos);
  EXPECT_EQ(harness::readFile(folder + "/store.ldif"), before);
}

// An item name the repository cannot load ends the run before anything
// is stored, naming the file, the line and the character.
TEST_F(VobedimTest, ItemNamesOutsideTheIdentifierRulesStoreNothing) {
  const std::string before = harness::readFile(folder + "/store.ldif");
  // Item names are not escaped the way format names are: "a.b" is refused here, whereas a format
  // "A.B" is stored as "A$dt$B".
  for (const char* name : {"a.b", "a/b", "a%b", "a:b", "a,b", "a*b"}) {
    SCOPED_TRACE(name);
    std::ofstream(folder + "/bad.ini")
        << "FORMAT A\nCHAR 4 INCLUDE Good\nCHAR 4 INCLUDE " << name << "\n";
    const harness::Result bad = run("vobedim", ldif({"-u", "u", folder + "/bad.ini"}));
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("File '" + folder + "/bad.ini', line 3: Invalid item name: "),
              std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find(std::string("found in: '") + name + "'"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("Import has finished with error\n     0 entries added\n"),
              std::string::npos);
    EXPECT_EQ(harness::readFile(folder + "/store.ldif"), before);
  }
}

// Bytes that are no text of the process code page (a Latin-1 file read
// in a UTF-8 locale) end the run at their line instead of being stored as
// an empty name or losing the variant's row filter.
TEST_F(VobedimTest, NamesOutsideTheCodePageStoreNothing) {
  const std::string before = harness::readFile(folder + "/store.ldif");
  // The bad byte stands in turn in an item name, a format name, the name of an excluded structure
  // and an EQ value, so excluded fields and discriminators are covered as well. The number is the
  // line that must be reported.
  const struct {
    const char* text;
    int line;
  } cases[] = {
      {"FORMAT A\nCHAR 4 INCLUDE N\xe4me\n", 2},
      {"FORMAT Caf\xe9\nCHAR 4 INCLUDE Name\n", 1},
      {"FORMAT A\nSTRUCT 0 EXCLUDE H\xe4\n", 2},
      {"FORMAT A (V)\nCHAR 4 INCLUDE Kind\nCHAR 4 INCLUDE Type EQ (\xe4)\n", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(folder + "/bad.ini", std::ios::binary) << c.text;
    const harness::Result bad = run("vobedim", ldif({"-u", "u", folder + "/bad.ini"}));
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("File '" + folder + "/bad.ini', line " + std::to_string(c.line) +
                           ": Text not in the process code page: "),
              std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find("Import has finished with error\n     0 entries added\n"),
              std::string::npos);
    EXPECT_EQ(harness::readFile(folder + "/store.ldif"), before);
  }
}

// A full argument list, the expected exit code and a fragment that the output must contain.
struct LineCase {
  std::vector<std::string> args;
  int code;
  const char* printed;
};

TEST_F(VobedimTest, CommandLineErrors) {
  const std::string ini = folder + "/order.ini";
  // A missing file prints the usage after the error, and -? prints it alone with exit code 0. The
  // pattern that matches nothing appears twice because a case holds one fragment: first the
  // warning about the pattern, then the error that no file is left.
  const std::vector<LineCase> cases = {
      {{},
       1,
       "\nERROR: No Quellar INI file is found on command line.\nUsage: vobedim [connection] "
       "[options] ini_file \n"},
      {{"-?"}, 0, "\nUsage: vobedim [connection] [options] ini_file \n"},
      {{ini, ini}, 1, "ERROR: only one Quellar INI file can be specified.\n"},
      {{"-ldif", "/x.ldif", ini},
       1,
       "Unknown user name. Neither -w not -u command line switches are specified."},
      {{"-o", "-o", ini}, 1, "ERROR: Option 'o' has been already defined\n"},
      {{"-u", "u", "-ldif", folder + "/store.ldif", "-ctx", harness::kContext,
        folder + "/none*.ini"},
       1,
       "WARNING: file name not matched: "},
      {{"-u", "u", "-ldif", folder + "/store.ldif", "-ctx", harness::kContext,
        folder + "/none*.ini"},
       1,
       "ERROR: No Quellar INI file is found on command line.\n"},
  };
  for (const LineCase& test : cases) {
    const harness::Result result = run("vobedim", test.args);
    EXPECT_EQ(result.code, test.code) << result.out;
    EXPECT_NE(result.out.find(test.printed), std::string::npos) << result.out;
  }
}

// Against a directory server, with a bind whose password is never shown.
TEST_F(VobedimTest, ImportsIntoSlapd) {
  constexpr const char* kPassword = "vobedim-secret-9";
  slapd_test::SlapdServer server(kPassword);
  // The base entries have to be in the directory before the import can add anything below them.
  ASSERT_EQ(slapd_test::ldapModify(server.settings(), harness::kBase, true), 0);
  // There is no -u, so the user name is taken from the bind name given with -D.
  const std::vector<std::string> args = {"-h",
                                         "127.0.0.1",
                                         "-p",
                                         std::to_string(server.port()),
                                         "-D",
                                         server.settings().rootDn,
                                         "-w",
                                         kPassword,
                                         "-ns",
                                         ":Editor",
                                         "-ctx",
                                         harness::kContext,
                                         folder + "/order.ini"};
  const harness::Result imported =
      harness::runProgram(harness::toolPath("vobedim"), args, {"PYLNODENAME=none"});
  // Checked on the whole output, whether or not the import succeeded.
  EXPECT_EQ(imported.out.find(kPassword), std::string::npos);
  // The namespace given as ":Editor" is reported without its leading colon.
  EXPECT_NE(imported.out.find("message format added     Editor:Express\n"), std::string::npos)
      << imported.out;
  EXPECT_EQ(imported.code, 0) << imported.out;

  // The stored dictionaries are read back and rewritten.
  std::vector<std::string> again = args;
  // The same arguments with -o in front, since the definitions are now there and would end the run
  // otherwise.
  again.insert(again.begin(), "-o");
  const harness::Result replaced =
      harness::runProgram(harness::toolPath("vobedim"), again, {"PYLNODENAME=none"});
  EXPECT_EQ(replaced.code, 0) << replaced.out;
  EXPECT_NE(replaced.out.find(" replaced                Quelmsg_DataFilters\n"), std::string::npos)
      << replaced.out;
  // Express, Hdr and the two dictionaries, the same four as over an LDIF store.
  EXPECT_NE(replaced.out.find("     4 entries replaced\n"), std::string::npos);
}

}  // namespace
