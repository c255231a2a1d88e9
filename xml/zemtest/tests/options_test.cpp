// zemtest's command line: the option letters and their values, the
// cross-checks in their order, and the texts of every refusal.
#include "test_options.h"

#include <gtest/gtest.h>

namespace {

// The refusal text of the arguments, or "" when they parse and check.
std::string refusal(const std::vector<std::string>& args, ZemTestOptions* out = nullptr) {
  ZemTestOptions options;
  try {
    options.parse(args);
    options.check();
  } catch (const ZemTestUsageError& error) {
    return error.text;
  }
  if (out != nullptr) *out = options;
  return "";
}

TEST(ZemTestOptionsTest, RefusesWhatTheParserAndTheChecksRefuse) {
  const std::string oneInput =
      "Only one of the following input options can be specified: -i, -i fileName, -g, -gr, -gq";
  const std::string noInput =
      "At least one of the following input options should be specified: -i, -i fileName, -g, "
      "-gr, -gq";
  struct Case {
    std::vector<std::string> args;
    std::string text;
  } cases[] = {
      {{"-x", "-r", "-i"}, "The -r and -x options cannot be specified together."},
      {{"-tm", "m", "-x", "-r"}, ""},
      {{"-m", "m", "-x", "-i"}, "The -m can not be specified with either the -r or -x options."},
      {{"-i", "f", "-g", "F"}, oneInput},
      {{"-i", "-i", "f"}, oneInput},
      {{"-pq", "-gr", "-c", "a", "-s", "b"}, noInput},
      {{"-gr", "-c", "a"}, ""},
      {{"-gq"}, "Options -pr and -gq require the -e option"},
      {{"-gq", "-e", "B", "-pr", "-pq", "-c", "c", "-s", "s"},
       "Only one of the following input options can be specified: -pr, -pq"},
      {{"-i", "-o", "-o", "x"},
       "Only one of the following input options can be specified: -o, -o fileName"},
      {{"-i", "-pr"}, "The -pr option requires the -gq option"},
      {{"-i", "-pq"}, "Options -pq and -gr require the -c option"},
      {{"-i", "-pq", "-c", "c"}, "The -pq option requires the -s option"},
      {{"-ex"}, "At least one of the following input options should be specified: -i, -i fileName"},
      {{"-w", "-5"}, "Unknown option '-5'."},
      {{"-l", "0"}, "Value for the -l option is invalid."},
      {{"-l", "x"}, "Value for the -l option is invalid."},
      {{"-lx"}, "Value for the -l option is invalid."},
      {{"-id", "f"}, "The -id option requires the -f option"},
      {{"-id"}, "The -id option requires the -f option"},
      {{"-id", "f", "-i"},
       "Only one of the following input options can be specified: -i, -i fileName, -g, -gr, -gq"},
      {{"-t"}, "Parameter required for option -t."},
      {{"-en"}, "Parameter required for option -en."},
      {{"-ir", "-i"}, "Parameter required for option -ir."},
      {{"-pQ"}, "Unknown option '-pQ'."},
      {{"-"}, "Unknown option '-'."},
      {{"-n"}, "Unknown option '-n'."},
      {{"-v"}, "Unknown option '-v'."},
      {{"-tx"}, "Unknown option '-tx'."},
      {{"-5"}, "Unknown option '-5'."},
      {{"x"}, "An option is expected. Received: x ."},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& arg : c.args) joined += arg + " ";
    EXPECT_EQ(refusal(c.args), c.text) << joined;
  }
}

TEST(ZemTestOptionsTest, UsageForHelpAndAnEmptyCommandLine) {
  EXPECT_EQ(refusal({}), kZemTestUsage);
  // Help is asked for: nothing after it is read, no check refuses it.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-?"},
                                               {"-h"},
                                               {"-HELP"},
                                               {"--help"},
                                               {"-i", "f", "-h", "-bogus"}}) {
    ZemTestOptions options;
    EXPECT_NO_THROW(options.parse(args));
    EXPECT_TRUE(options.help);
  }
  EXPECT_EQ(kZemTestUsage.rfind("XML Test Utility\n\nusage: zemtest options...\n", 0), 0u);
  // Both forms of the data-only input, as the option takes them.
  for (const char* line : {"   -id           Read message data from standard input \n",
                           "   -id fileName  Read message data from the specified file \n"})
    EXPECT_NE(kZemTestUsage.find(line), std::string::npos) << line;
}

TEST(ZemTestOptionsTest, ReadsValuesLettersAndTheLaterOccurrence) {
  ZemTestOptions options;
  ASSERT_EQ(refusal({"-I", "in.xml", "-l5", "-W", "-quiet", "-iT", "-OD", "out", "-ns", "a.b",
                     "-fi", "-d", "dbg", "-x"},
                    &options),
            "");
  EXPECT_EQ(options.inputFile, "in.xml");
  EXPECT_EQ(options.count, 5);
  EXPECT_EQ(options.waitMs, -1);
  EXPECT_TRUE(options.quiet);
  EXPECT_TRUE(options.textInput);
  EXPECT_TRUE(options.dataOnlyOutput);
  EXPECT_EQ(options.outputFile, "out");
  EXPECT_EQ(options.nameSpace, "a.b");
  EXPECT_TRUE(options.ignoreFormatName);
  EXPECT_EQ(options.debugFile, "dbg");
  EXPECT_TRUE(options.convertXml);

  ASSERT_EQ(refusal({"-tf", "f1", "-g", "f2"}, &options), "");
  EXPECT_EQ(options.defName, "f1");
  ASSERT_EQ(refusal({"-g", "f2", "-tf", "f1"}, &options), "");
  EXPECT_EQ(options.defName, "f1");
  ASSERT_EQ(refusal({"-t", "both"}, &options), "");
  EXPECT_TRUE(options.validateFormat && options.validateMap);
  EXPECT_EQ(options.mapName, "both");
  ASSERT_EQ(refusal({"-gq", "-e", "B", "-w", "250"}, &options), "");
  EXPECT_EQ(options.waitMs, 250);
  ASSERT_EQ(refusal({"-i", "-l", "3"}, &options), "");
  EXPECT_EQ(options.count, 3);
  EXPECT_TRUE(options.inputStdin);
}

}  // namespace
