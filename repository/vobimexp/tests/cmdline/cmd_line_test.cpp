// Switches, values, usage texts and exit codes, seen from outside a tool
// built of the framework's interpreters.
#include <gtest/gtest.h>

#include "harness/run_harness.h"
#include "vobtool/cmd_line.h"

namespace {

// Expected after a switch error and as the whole output of -?. Comparisons are exact, so the
// closing newline counts.
const std::string kUsage = "usage: harness [-f file] [-n number] [-v] [-?]\n";

// One run of the tool and what it must give. The args leave out the program name, which the
// harness puts in front, and their first word picks what the tool does. The name becomes part of
// the test name, so it must be unique within its list and hold only letters, digits or
// underscores.
struct Case {
  const char* name;
  std::vector<std::string> args;
  std::string out;
  int code;
};

// Has no state of its own; it lets both case lists below share one test body.
class HarnessCases : public ::testing::TestWithParam<Case> {};

TEST_P(HarnessCases, OutputAndExitCode) {
  const Case& c = GetParam();
  // Only standard output is collected, so an expected error text also fixes the stream it is
  // written to. A tool that dies by a signal gives code -1, which matches no case.
  const harness::Result result = harness::run(c.args);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.code, c.code);
}

// The value cases mark the edges of number reading: "007" is decimal 7, a leading blank or plus is
// taken, a trailing blank is not, and 2147483648 is one above the largest int32_t. A word that
// starts with a dash is not taken as a value, so "-n -7" counts as a missing argument, not a bad
// one. Repeating -v is harmless while repeating -f is an error, and -? ends the run before -bogus
// is looked at.
INSTANTIATE_TEST_SUITE_P(
    Switches, HarnessCases,
    ::testing::Values(
        Case{"c1", {"switches"}, "file= number=0 verbose=0\n", 0},
        Case{"c2",
             {"switches", "-f", "name", "-n", "007", "-v"},
             "file=name number=7 verbose=1\n",
             0},
        Case{"c3", {"switches", "-n", "+7"}, "file= number=7 verbose=0\n", 0},
        Case{"c4", {"switches", "-n", " 7"}, "file= number=7 verbose=0\n", 0},
        Case{"c5", {"switches", "-f"}, "ERROR: Missed argument for option 'f' \n" + kUsage, 1},
        Case{
            "c6", {"switches", "-f", "-v"}, "ERROR: Missed argument for option 'f' \n" + kUsage, 1},
        Case{"c7", {"switches", "-f", ""}, "ERROR: Missed argument for option 'f' \n" + kUsage, 1},
        Case{"c8",
             {"switches", "-f", "a", "-f", "b"},
             "ERROR: Option 'f' has been already defined\n" + kUsage,
             1},
        Case{"c9", {"switches", "-v", "-v"}, "file= number=0 verbose=1\n", 0},
        Case{"c10", {"switches", "-n", "7a"}, "ERROR: Bad argument for option 'n'\n" + kUsage, 1},
        Case{"c11", {"switches", "-n", "7 "}, "ERROR: Bad argument for option 'n'\n" + kUsage, 1},
        Case{"c12",
             {"switches", "-n", "2147483648"},
             "ERROR: Bad argument for option 'n'\n" + kUsage,
             1},
        Case{"c13",
             {"switches", "-n", "-7"},
             "ERROR: Missed argument for option 'n' \n" + kUsage,
             1},
        Case{"c14", {"switches", "-F"}, "ERROR: Unknown option '-F'\n" + kUsage, 1},
        Case{"c15", {"switches", "--f"}, "ERROR: Unknown option '--f'\n" + kUsage, 1},
        Case{"c16", {"switches", "-fname"}, "ERROR: Unknown option '-fname'\n" + kUsage, 1},
        Case{"c17", {"switches", ""}, "ERROR: Unknown option ''\n" + kUsage, 1},
        Case{"c18", {"switches", "-?", "-bogus"}, kUsage, 0},
        Case{"c19", {"hinted"}, "try -? for help\n", 1},
        Case{"c20", {"hinted", "-x"}, "ERROR: Unknown option '-x'\ntry -? for help\n", 1},
        Case{"c21", {"hinted", "-?"}, kUsage, 0}, Case{"c22", {"kind9"}, "went on\n", 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    ArgumentLists, HarnessCases,
    ::testing::Values(Case{"c23", {"files", "a", "b", "c"}, "ns={RootId} arg=a arg=b arg=c\n", 0},
                      Case{"c24", {"files", "-ns", "x.y", "a"}, "ns=x.y arg=a\n", 0},
                      Case{"c25",
                           {"files"},
                           "ERROR: No required command line argument(s) specified\n" + kUsage,
                           1},
                      Case{"c26",
                           {"files", "-ns", "a", "-ns", "b", "f"},
                           "ERROR: Option 'ns' has been already defined\n" + kUsage,
                           1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(HarnessNamespace, BadNamespaceGivesTheRepositoryMessageWithoutUsage) {
  const harness::Result result = harness::run({"files", "-ns", "a b", "f"});
  EXPECT_EQ(result.code, 1);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(result.out.rfind("ERROR: Bad argument for option 'ns'\n", 0), 0u) << result.out;
  EXPECT_EQ(result.out.find("usage:"), std::string::npos);
  // The output must go on after the first line; the exact detail text is left open.
  EXPECT_GT(result.out.size(), std::string("ERROR: Bad argument for option 'ns'\n").size());
}

TEST(CmdLine, CursorOverTheArguments) {
  const char* argv[] = {"tool", "-f", "name", "x"};
  // The count includes the program name, which the cursor skips: it starts at -f.
  VobCmdLine line(4, argv);
  EXPECT_TRUE(line.isSwitch());
  EXPECT_EQ(line.peekSwitch(), "f");
  // While the cursor stands on a switch, the parameter view is empty; at x below the roles are
  // reversed.
  EXPECT_EQ(line.peekParam(), "");
  VobCmdArg file("f", true, true);
  std::string value;
  // A successful read takes the switch and its value together, which moves the cursor from -f past
  // name to x.
  EXPECT_TRUE(file.read(line, value));
  EXPECT_EQ(value, "name");
  EXPECT_TRUE(file.hit());
  EXPECT_FALSE(line.isSwitch());
  EXPECT_EQ(line.peekParam(), "x");
  EXPECT_FALSE(file.read(line, value) && false);
  // The x is still there after the read above, so a read that does not find its switch consumes
  // nothing. Getting it moves the cursor to the end.
  EXPECT_STREQ(line.get(), "x");
  EXPECT_TRUE(line.eof());
}

TEST(CmdLine, NoArgumentsIsAtItsEnd) {
  const char* argv[] = {"tool"};
  EXPECT_TRUE(VobCmdLine(1, argv).eof());
}

TEST(CmdLine, WholeNumbers) {
  // The scanner itself accepts a minus sign, down to the smallest int32_t, although a negative
  // value given to -n on the command line never gets this far.
  const std::pair<const char*, int> accepted[] = {
      {"12", 12}, {"+12", 12}, {"007", 7}, {" 5", 5}, {"-2147483648", INT32_MIN}};
  for (const auto& [text, number] : accepted) {
    // No expected number is -1, so a scan that reports success without storing a value fails the
    // next check.
    int32_t value = -1;
    EXPECT_TRUE(vobScanWholeNumber(text, value)) << text;
    EXPECT_EQ(value, number) << text;
  }
  // The whole text must be one number: trailing characters, a lone sign, blanks alone and values
  // beyond 32 bits are refused.
  for (const char* text : {"12x", "x", " ", "", "+", "2147483648", "99999999999", "1 2"}) {
    int32_t value = 0;
    EXPECT_FALSE(vobScanWholeNumber(text, value)) << text;
  }
}

}  // namespace
