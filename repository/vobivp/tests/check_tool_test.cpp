// The check tool run as a process over LDIF stores that the import tool
// fills: clean, invalid and missing definitions, the passes of -l and -c,
// a store without the repository's root, and the full check that needs the
// validation libraries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/repository_base.h"
#include "harness/run_harness.h"

namespace {

// "clean" holds valid definitions only, one level down too; "cleaner", a
// name that begins with it, one more; "faulty" a delimited group without
// its delimiter; "maps" a map whose format is missing and a map that calls
// itself.
constexpr const char* kContent =
    "<VelaDirectory><Namespace name=\"clean\"><MessageFormats>"
    "<String name=\"s\" format=\"text\"/></MessageFormats><MessageMaps>"
    "<Map name=\"m\" source=\":clean:s\" target=\":clean:s\" type=\"user\"/></MessageMaps>"
    "<Namespace name=\"sub\"><MessageFormats><Number name=\"n\" format=\"text\" "
    "presentation=\"integer\"/></MessageFormats></Namespace></Namespace>"
    "<Namespace name=\"cleaner\"><MessageFormats><String name=\"c\" format=\"text\"/>"
    "</MessageFormats></Namespace>"
    "<Namespace name=\"faulty\"><MessageFormats><String name=\"ok\" format=\"text\"/>"
    "<Group name=\"g\" type=\"delimited\"><items><item definition=\":faulty:ok\"/></items>"
    "</Group></MessageFormats></Namespace>"
    "<Namespace name=\"maps\"><MessageFormats><String name=\"s\" format=\"text\"/>"
    "</MessageFormats><MessageMaps>"
    "<Map name=\"lost\" source=\":maps:gone\" target=\":maps:s\" type=\"user\"/>"
    "<Map name=\"self\" source=\":maps:s\" target=\":maps:s\" type=\"user\"><actions>"
    "<action>#target = map(\"self\", #source)</action></actions></Map>"
    "</MessageMaps></Namespace></VelaDirectory>";

class CheckToolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = std::filesystem::temp_directory_path() / ("vobcheck-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    harness::writeEmptyStore(folder + "/store.ldif");
    std::ofstream(folder + "/content.xml") << kContent;
    const harness::Result imported = harness::runProgram(
        harness::toolPath("vobimp"), conn({"-f", folder + "/content.xml", "-q"}));
    ASSERT_EQ(imported.code, 0) << imported.out;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

  static std::vector<std::string> conn(std::vector<std::string> args) {
    args.insert(args.begin(), {"-ldif", folder + "/store.ldif", "-ctx", harness::kContext});
    return args;
  }
  static harness::Result check(std::vector<std::string> args) {
    return harness::runProgram(harness::toolPath("vobcheck"), conn(std::move(args)),
                               {"PYLNODENAME=none"});
  }

  static std::string folder;
};
std::string CheckToolTest::folder;

struct CheckCase {
  std::vector<std::string> args;
  int code;
  const char* printed;
};

TEST_F(CheckToolTest, ReportsEachDefinitionAndExitsByTheResult) {
  const std::vector<CheckCase> cases = {
      {{"-ns", ":clean", "-syntax_only"},
       0,
       "Validating message format \":clean:s\" : success\n"
       "Validating message map \":clean:m\" : success\n"
       "Validating message format \":clean.sub:n\" : success\n"
       "\nvobcheck done\n     3 definition(s) processed\n"},
      {{"-ns", ":clean", "-syntax_only", "-s0"},
       0,
       "Validating message map \":clean:m\" : success\n\nvobcheck done\n"
       "     2 definition(s) processed\n"},
      {{"-ns", ":faulty", "-syntax_only"},
       1,
       "Validating message format \":faulty:ok\" : success\n"
       "Validating message format \":faulty:g\" : error\nInvalid object: ':faulty:g'\n"},
      {{"-ns", ":faulty", "-syntax_only"},
       1,
       "\nvobcheck done\n     2 definition(s) processed\n     1 invalid definition(s) found\n"},
      {{"-ns", ":clean", "-syntax_only", "-s0", "-l", "0x3", "-c", "2"},
       0,
       "     6 definition(s) processed\n"},
      {{"-syntax_only", "-l", "0"}, 0, "\nvobcheck done\n     0 definition(s) processed\n"},
      {{"-ns", ":missing", "-syntax_only"},
       1,
       "ERROR: Bad argument for option 'ns'\nNamespace ':missing' does not exist\n"},
      // A name without the leading ':' is sought in the context's namespace
      // (ns1), and named so when it is not there, with its form from the root.
      {{"-ns", "clean", "-syntax_only"},
       1,
       "ERROR: Bad argument for option 'ns'\nNamespace ':ns1.clean' does not exist\n"
       "A namespace without the leading ':' is sought below the context's namespace ':ns1'; "
       "from the root, write '-ns :clean'\n"},
      // A namespace is named whole: ":clean" is not a prefix of ":cleaner".
      {{"-ns", ":cleaner", "-syntax_only"},
       0,
       "Validating message format \":cleaner:c\" : success\n\nvobcheck done\n"
       "     1 definition(s) processed\n"},
      {{"-ns", ":clea", "-syntax_only"},
       1,
       "ERROR: Bad argument for option 'ns'\nNamespace ':clea' does not exist\n"},
      // A scope delimiter has no place in a namespace: refused, not read as one.
      {{"-ns", "clean:", "-syntax_only"},
       1,
       "ERROR: Bad argument for option 'ns'\nVOBRC_INVALID_IDSTR"},
      {{"-ns", ":clean:s", "-syntax_only"}, 1, "Invalid ID syntax: ':clean:s'"},
      {{"-l", "3x"}, 1, "ERROR: Bad argument for option 'l'\nUsage: vobcheck"},
      // Counts beyond 32 bits are refused, not wrapped into some other count.
      {{"-l", "99999999999999"}, 1, "ERROR: Bad argument for option 'l'\nUsage: vobcheck"},
      {{"-l", "2147483648"}, 1, "ERROR: Bad argument for option 'l'\n"},
      {{"-c", "0x100000001"}, 1, "ERROR: Bad argument for option 'c'\n"},
      {{"-c", "0"}, 1, "ERROR: Bad argument for option 'c'\n"},
      {{"-s"}, 1, "ERROR: Unknown option '-s'\n"},
      {{"-?"}, 0, "options: [-ns namespace] [-s0] [-syntax_only] [-?]\n"},
      {{"-s0", "-s0"}, 1, "ERROR: Option 's0' has been already defined\n"},
  };
  for (const CheckCase& test : cases) {
    const harness::Result result = check(test.args);
    EXPECT_EQ(result.code, test.code) << result.out;
    EXPECT_NE(result.out.find(test.printed), std::string::npos) << result.out;
  }
}

// A store without the repository's root (no context record reaches it, or
// the file is not the repository's) is named by the root's DN and the run
// fails, instead of checking nothing "done"; a missing -ns still names it.
TEST_F(CheckToolTest, AStoreWithoutTheRootIsNamedAndFails) {
  const std::string noContext = folder + "/nocontext.ldif";
  std::ofstream(noContext) << "dn: dc=test\nobjectclass: domain\ndc: test\n\n";
  const std::string junk = folder + "/junk.ldif";
  std::ofstream(junk, std::ios::binary) << std::string("\x01\xfe\x7f:\n\xff\n\n", 8);
  for (const std::string& store : {noContext, junk}) {
    const harness::Result result = harness::runProgram(
        harness::toolPath("vobcheck"), {"-ldif", store, "-syntax_only"}, {"PYLNODENAME=none"});
    EXPECT_EQ(result.code, 1) << store << result.out;
    EXPECT_NE(result.out.find("ERROR: The repository root 'dc=Vela,dc=example,dc=com' does not "
                              "exist\n"),
              std::string::npos)
        << store << result.out;
    EXPECT_EQ(result.out.find("vobcheck done"), std::string::npos) << result.out;
  }
  const harness::Result named =
      harness::runProgram(harness::toolPath("vobcheck"),
                          {"-ldif", noContext, "-syntax_only", "-ns", ":x"}, {"PYLNODENAME=none"});
  EXPECT_EQ(named.code, 1) << named.out;
  EXPECT_NE(named.out.find("Namespace ':x' does not exist"), std::string::npos) << named.out;
}

// The full check hands formats to "zemValidateDef" and maps to
// "zemValidateMap", both found by name in the libraries loaded at run time.
TEST_F(CheckToolTest, FullCheckCompilesTheMaps) {
  const harness::Result clean = check({"-ns", ":clean"});
  EXPECT_EQ(clean.code, 0) << clean.out;
  EXPECT_NE(clean.out.find("Validating message map \":clean:m\" : success\n"), std::string::npos)
      << clean.out;
  EXPECT_NE(clean.out.find("\nvobcheck done\n     3 definition(s) processed\n"), std::string::npos)
      << clean.out;

  const harness::Result maps = check({"-ns", ":maps"});
  EXPECT_EQ(maps.code, 1) << maps.out;
  EXPECT_NE(maps.out.find("Validating message map \":maps:lost\" : error\n"), std::string::npos)
      << maps.out;
  EXPECT_NE(maps.out.find("Validating message map \":maps:self\" : error\n"
                          "Map validation failed. Map ':maps:self' action 1"),
            std::string::npos)
      << maps.out;
  EXPECT_NE(maps.out.find("Map 'self' recursively calls itself.\n:maps:self->:maps:self"),
            std::string::npos)
      << maps.out;
  EXPECT_NE(maps.out.find("\n     3 definition(s) processed\n     2 invalid definition(s) found\n"),
            std::string::npos)
      << maps.out;
}

}  // namespace
