// The console client's command line: exit codes and messages of whole runs
// that end before anything is sent, and the values the options leave.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver_run.h"
#include "wub_command_line.h"
#include "wub_file_transfer_driver.h"

namespace {

using wub_cli_test::Arguments;
using wub_cli_test::Console;

// One whole run of the client. The name becomes part of a test name, so it has to be unique in the
// table and made of letters, digits or underscores.
struct RunCase {
  const char* name;
  std::vector<std::string> args;
  int code;
  const char* shown;   // a text the console shows ("" for nothing at all), or null
  const char* absent;  // a text it must not show, or null
};

// Rows about a single option's value mostly give that option alone, as parsing already refuses it;
// rows about the command line as a whole add -f, -s and -r, so that no missing value is reported
// first. The numbers sit at the edges: 2147483 seconds is the longest wait whose milliseconds fit
// a signed 32-bit integer, and 4294967297 would wrap to 1 in 32 bits. Names of 132 bytes are one
// past the limit of 131. The byte E9 on its own is not valid UTF-8, and XML 1.0 does not allow the
// character 01.
const RunCase kRunCases[] = {
    {"NoArguments", {}, 54, "Usage:\t-f <filename> [-n <newfilename>]\n", "Invalid"},
    {"Help", {"-?"}, 128, "   -? Print the command line usage.\n\n", "Invalid option"},
    {"HelpH", {"-h"}, 128, "   -? Print the command line usage.\n\n", "Invalid option"},
    {"HelpLong", {"--help"}, 128, "   -? Print the command line usage.\n\n", "Invalid option"},
    {"UnknownLongOption", {"--bogus"}, 54, "Invalid option:  \"--bogus\"\n", nullptr},
    {"DuplicateFile", {"-f", "a", "-f", "b"}, 131, "", nullptr},
    {"PersistNotYesOrNo",
     {"-k", "Maybe"},
     49,
     "-k parameter value \"Maybe\" is not Yes or No\n",
     nullptr},
    {"PersistLowerCase",
     {"-k", "yes"},
     49,
     "-k parameter value \"yes\" is not Yes or No\n",
     nullptr},
    {"PersistEmpty", {"-k", ""}, 49, "-k parameter value \"\" is not Yes or No\n", nullptr},
    {"PersistJoined", {"-kMaybe"}, 49, "-k parameter value \"Maybe\" is not", nullptr},
    {"UnknownAllocationLetter", {"-xq", "v"}, 54, "Invalid option:  \"-xq\"\n", nullptr},
    {"AllocationTooShort", {"-x"}, 54, "Invalid option:  \"-x\"\n", nullptr},
    {"AllocationValueMissing", {"-xa"}, 53, "-xa parameter value missing\n", nullptr},
    {"UnknownOption", {"-q"}, 54, "Invalid option:  \"-q\"\n", nullptr},
    {"BareDash", {"-"}, 54, "Invalid option:  \"-\"\n", nullptr},
    {"PlainArgument", {"plain"}, 54, "Invalid parameter:   \"plain\"\n", nullptr},
    {"ValueMissing", {"-s"}, 53, "-s parameter value missing\n", nullptr},
    {"WaitValueMissing", {"-w"}, 53, nullptr, "missing"},
    {"WaitNotANumber",
     {"-w", "abc"},
     49,
     "-w parameter value \"abc\" is not a whole number from 0 to 2147483\n",
     nullptr},
    {"WaitNegative", {"-w", "-5"}, 49, "-w parameter value \"-5\" is not a whole number", nullptr},
    {"WaitTrailingJunk", {"-w", "60s"}, 49, "-w parameter value \"60s\" is not", nullptr},
    {"WaitJoinedJunk", {"-w6x"}, 49, "-w parameter value \"6x\" is not", nullptr},
    {"WaitEmpty", {"-w", ""}, 49, "-w parameter value \"\" is not", nullptr},
    {"WaitSigned", {"-w", "+5"}, 49, "-w parameter value \"+5\" is not", nullptr},
    {"WaitBlank", {"-w", " 5"}, 49, "-w parameter value \" 5\" is not", nullptr},
    {"WaitPastItsMilliseconds", {"-w", "2147484"}, 49, "from 0 to 2147483\n", nullptr},
    {"WaitPast32Bits", {"-w", "4294967297"}, 49, "\"4294967297\" is not", nullptr},
    {"RecordLengthNotANumber", {"-l", "80x"}, 49, "-l parameter value \"80x\" is not", nullptr},
    {"RecordLengthEmpty", {"-l", ""}, 49, "-l parameter value \"\" is not", nullptr},
    {"RecordLengthPast32Bits", {"-l", "4294967296"}, 49, "from 1 to 4294967295\n", nullptr},
    {"RecordLengthZero",
     {"-f", "a", "-s", "S", "-r", "R", "-m", "-l", "0"},
     49,
     "-l parameter value \"0\" is not a whole number from 1 to 4294967295\n",
     nullptr},
    {"CheckpointIntervalNegative", {"-C", "-3"}, 49, "-C parameter value \"-3\" is not", nullptr},
    {"CheckpointIntervalEmpty", {"-C", ""}, 49, "-C parameter value \"\" is not", nullptr},
    {"UnusedNumberNotANumber", {"-b", "x"}, 49, "-b parameter value \"x\" is not", nullptr},
    {"UnusedNumberPast32Bits", {"-b", "2147483648"}, 49, "from 0 to 2147483647\n", nullptr},
    {"NoFileOrPath",
     {"-s", "S", "-r", "R"},
     53,
     "\"Filename or Path\" - Parameter value missing - \"-f or -p\" Command line option\n",
     nullptr},
    {"NoSender", {"-f", "a", "-r", "R"}, 53, "\"-s\" Command line option\n", nullptr},
    {"NoReceiver", {"-f", "a", "-s", "S"}, 53, "\"-r\" Command line option\n", nullptr},
    // A blank value is none: not every file of the path, nor a put to no
    // service.
    {"FileBlank",
     {"-f", "", "-p", "in", "-s", "S", "-r", "R"},
     53,
     "\"Source.Filename\" - Parameter value missing - \"-f\" Command line option\n",
     nullptr},
    {"FileBlanks", {"-f", "  ", "-s", "S", "-r", "R"}, 53, "\"-f\" Command line option\n", nullptr},
    {"SenderBlank", {"-f", "a", "-s", "", "-r", "R"}, 53, "\"-s\" Command line option\n", nullptr},
    {"SourcePathBlank", {"-f", "a", "-p", " ", "-s", "S", "-r", "R"}, 53, "\"-p\" Comm", nullptr},
    {"SourcePathAloneBlank", {"-p", "  ", "-s", "S", "-r", "R"}, 53, "\"Source.Path\"", nullptr},
    {"TargetPathBlank", {"-o", "\t ", "-f", "a", "-s", "S", "-r", "R"}, 53, "\"-o\" Comm", nullptr},
    {"ReceiverBlank",
     {"-f", "a", "-s", "S", "-r", " "},
     53,
     "\"-r\" Command line option\n",
     nullptr},
    // A name ending in a separator names a folder: not every file in it,
    // nor the source's own name.
    {"FileNamingAFolder",
     {"-f", "in/", "-s", "S", "-r", "R"},
     76,
     "-f parameter value \"in/\" names a folder, not a file\n",
     nullptr},
    {"FileNamingAFolderByBackslash",
     {"-f", "in\\", "-s", "S", "-r", "R"},
     76,
     "names a folder",
     nullptr},
    {"FileNamingTheRoot", {"-f", "/", "-s", "S", "-r", "R"}, 76, "names a folder", nullptr},
    {"AbsoluteNewNameNamingAFolder",
     {"-f", "a", "-s", "S", "-r", "R", "-n", "/abs/out/"},
     76,
     "-n parameter value \"/abs/out/\" names a folder, not a file\n",
     nullptr},
    // Cut to their fields, longer names would name another service or
    // client; they are refused before anything connects.
    {"SenderPastItsField",
     {"-f", "a", "-s", std::string(132, 'S'), "-r", "R"},
     156,
     "is longer than the 131 bytes a name may have\n",
     "Error Initializing Client"},
    {"ClientPastItsField",
     {"-f", "a", "-s", "S", "-r", "R", "-c", std::string(132, 'C')},
     156,
     "-c parameter value \"CCCC",
     "Error Initializing Client"},
    {"QualifiedFileWithPath",
     {"-f", "in/a.txt", "-p", "/x", "-s", "S", "-r", "R"},
     54,
     "Path specified with qualified filename\n",
     nullptr},
    {"DelimiterAndLength",
     {"-f", "a", "-s", "S", "-r", "R", "-d", ",", "-l", "80"},
     54,
     "mutually exclusive",
     nullptr},
    {"BinaryDelimiterAndLength",
     {"-f", "a", "-s", "S", "-r", "R", "-i", "0D0A", "-l", "80"},
     54,
     "mutually exclusive",
     nullptr},
    {"FileNameNoText",
     {"-f", "lat\xE9", "-s", "S", "-r", "R"},
     39,
     "The request cannot hold the Source.Filename value given: ",
     nullptr},
    {"NewNameWithControlByte",
     {"-f", "a", "-s", "S", "-r", "R", "-n", "x\x01y"},
     39,
     "The request cannot hold the Destination.Filename value given: ",
     nullptr},
    {"MissingXMLFile",
     {"@/nonexistent/request.xml"},
     4,
     "Unable to open xml file \"/nonexistent/request.xml\"\n",
     nullptr},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RunCase. A failing row is then shown by its name.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class ClientRun : public ::testing::TestWithParam<RunCase> {};

// Goes through the entry point that takes the whole command line, so the code compared is the
// client's exit code and the text is all it wrote to the console.
TEST_P(ClientRun, EndsWithItsStatusAndMessage) {
  const RunCase& c = GetParam();
  Arguments args(c.args);
  Console console;
  EXPECT_EQ(WUB_CommandLineProcessing(args.argc(), args.argv(), console.out(), console.in()),
            c.code);
  const std::string shown = console.text();
  // An empty text is found in any output, so the search below could not prove silence; that takes
  // a comparison of its own.
  if (c.shown != nullptr && *c.shown == '\0') {
    EXPECT_EQ(shown, "");
  }
  if (c.shown != nullptr) {
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
  }
  if (c.absent != nullptr) {
    EXPECT_EQ(shown.find(c.absent), std::string::npos) << shown;
  }
}

// The generator names each test after its row, so one case can be picked with a filter, as in
// Runs/ClientRun.EndsWithItsStatusAndMessage/HelpLong.
INSTANTIATE_TEST_SUITE_P(Runs, ClientRun, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Parses args into a driver the way a run does.
WUB_Status parse(WUB_FileTransferDriver& driver, const std::vector<std::string>& values) {
  Arguments args(values);
  int argc = args.argc();
  char** argv = args.argv();
  // Takes the count and the vector by address because it may put the tokens of standard input in
  // their place; the parser has to get the values left here, not those from args. Validation is
  // not part of this helper: tests that need it call validateParms themselves.
  WUB_Status status = driver.convertStdinParms(&argc, &argv);
  if (status == WUB_Success) status = driver.parseCommandLineParms(argc, argv);
  return status;
}

TEST(ClientOptions, WaitIsGivenInSecondsAndDefaultsToThreeHours) {
  Console console;
  WUB_FileTransferDriver given(console.out(), console.in());
  ASSERT_EQ(parse(given, {"-w", "60"}), WUB_Success);
  EXPECT_EQ(given.waitInterval(), 60000);
  WUB_FileTransferDriver joined(console.out(), console.in());
  // A repeated -w is accepted and the last one counts, 7 seconds here, whereas a repeated -f is
  // refused as a duplicate.
  ASSERT_EQ(parse(joined, {"-w60", "-w", "7"}), WUB_Success);
  EXPECT_EQ(joined.waitInterval(), 7000);
  WUB_FileTransferDriver none(console.out(), console.in());
  ASSERT_EQ(parse(none, {"-f", "a"}), WUB_Success);
  // Three hours: 3 * 3600 * 1000 milliseconds.
  EXPECT_EQ(none.waitInterval(), 10800000);
  WUB_FileTransferDriver longest(console.out(), console.in());
  // The largest value accepted; 1000 times it is 2147483000, just below the 32-bit limit of
  // 2147483647.
  ASSERT_EQ(parse(longest, {"-w", "2147483"}), WUB_Success);
  EXPECT_EQ(longest.waitInterval(), 2147483000);
  WUB_FileTransferDriver zero(console.out(), console.in());
  // Zero is a wait of its own and does not fall back to the default.
  ASSERT_EQ(parse(zero, {"-w", "0"}), WUB_Success);
  EXPECT_EQ(zero.waitInterval(), 0);
}

TEST(ClientOptions, JoinedAndSeparateValuesAreTheSame) {
  Console console;
  WUB_FileTransferDriver driver(console.out(), console.in());
  // The closing -f2 is a joined value too and repeats -f, which gives the status expected here.
  // What was parsed before it stays: the file name is still the first one, not "2". For -x the
  // letter after it belongs to the option, so "-xavalue" is -xa with "value".
  ASSERT_EQ(parse(driver, {"-ffile.txt", "-s", "Sender", "-xavalue", "-xl", "80", "-f2"}),
            WUB_DuplicateParameter);
  EXPECT_STREQ(driver.options().filename, "file.txt");
  EXPECT_STREQ(driver.options().sender, "Sender");
  EXPECT_STREQ(driver.options().allocUnit, "value");
  EXPECT_STREQ(driver.options().lrecl, "80");
  // The duplicate is reported by status alone, as in the DuplicateFile row above.
  EXPECT_EQ(console.text(), "");
}

TEST(ClientOptions, ValueIsTheNextArgumentWhateverItStartsWith) {
  Console console;
  WUB_FileTransferDriver driver(console.out(), console.in());
  // "-s" is consumed as the file name, so no sender option is left. The sender stays null, which
  // is how an option that was not given differs from one given as empty text.
  ASSERT_EQ(parse(driver, {"-f", "-s"}), WUB_Success);
  EXPECT_STREQ(driver.options().filename, "-s");
  EXPECT_EQ(driver.options().sender, nullptr);
}

TEST(ClientOptions, FlagsSetTheirFixedValues) {
  Console console;
  WUB_FileTransferDriver driver(console.out(), console.in());
  // The options without a value are mixed with -i and -k, which take one. -i sets two fields, the
  // delimiter and its "Binary" format, and -z turns compression off by storing "No".
  ASSERT_EQ(parse(driver, {"-m", "-j", "-t", "-u", "-z", "-R", "-N", "-v", "-i", "0A", "-kNo"}),
            WUB_Success);
  const auto& o = driver.options();
  EXPECT_STREQ(o.output, "Message");
  EXPECT_STREQ(o.append, "Yes");
  EXPECT_STREQ(o.mode, "Text");
  EXPECT_STREQ(o.recursive, "Yes");
  EXPECT_STREQ(o.compress, "No");
  EXPECT_STREQ(o.recordMode, "Yes");
  EXPECT_STREQ(o.optionN, "Yes");
  EXPECT_STREQ(o.delimiter, "0A");
  EXPECT_STREQ(o.delimiterFormat, "Binary");
  EXPECT_STREQ(o.persist, "No");
  // Verbose output is a bit among the driver's flags, not a text option like the others.
  EXPECT_TRUE(driver.driverFlags() & WUB_DRIVER_VERBOSE);
}

TEST(ClientOptions, DirectoryOfTheFileNameBecomesTheSourcePath) {
  Console console;
  WUB_FileTransferDriver driver(console.out(), console.in());
  ASSERT_EQ(parse(driver, {"-f", "/data/out/a*.txt", "-s", "S", "-r", "R"}), WUB_Success);
  // The split happens in validateParms, not while parsing. It cuts at the last separator and drops
  // it: "/data/out/a*.txt" becomes "/data/out" and "a*.txt", with the wildcard kept in the name.
  ASSERT_EQ(driver.validateParms(), WUB_Success);
  EXPECT_STREQ(driver.options().filename, "a*.txt");
  EXPECT_STREQ(driver.options().senderPath, "/data/out");
  WUB_FileTransferDriver backslash(console.out(), console.in());
  // A backslash separates folders as well, here on a platform whose own separator is the slash.
  ASSERT_EQ(parse(backslash, {"-f", "in\\b.txt", "-s", "S", "-r", "R"}), WUB_Success);
  ASSERT_EQ(backslash.validateParms(), WUB_Success);
  EXPECT_STREQ(backslash.options().filename, "b.txt");
  EXPECT_STREQ(backslash.options().senderPath, "in");
}

// An absolute new name names the receiver's path as -o does; a relative
// one's folder stays in the name, below the receiver's path.
TEST(ClientOptions, FolderOfAnAbsoluteNewNameBecomesTheReceiverPath) {
  struct Case {
    std::vector<std::string> given;
    const char* name;
    const char* path;  // null: no receiver path
  };
  // For "/x.bin" the path is "/" itself, as cutting off the separator would leave nothing. The
  // backslash row also shows the path coming out with slashes: "\abs\x.bin" gives "/abs". The last
  // two rows keep the folder in the name, with and without -o.
  const Case cases[] = {
      {{"-n", "/abs/x.bin"}, "x.bin", "/abs"},
      {{"-n", "/x.bin"}, "x.bin", "/"},
      {{"-n", "\\abs\\x.bin"}, "x.bin", "/abs"},
      {{"-n", "sub/x.bin"}, "sub/x.bin", nullptr},
      {{"-n", "sub/x.bin", "-o", "o"}, "sub/x.bin", "o"},
  };
  for (const Case& c : cases) {
    // Names the failing row by the value after -n, so each row needs at least two entries in
    // given.
    SCOPED_TRACE(c.given[1]);
    Console console;
    WUB_FileTransferDriver driver(console.out(), console.in());
    std::vector<std::string> args = {"-f", "a", "-s", "S", "-r", "R"};
    args.insert(args.end(), c.given.begin(), c.given.end());
    ASSERT_EQ(parse(driver, args), WUB_Success);
    ASSERT_EQ(driver.validateParms(), WUB_Success);
    EXPECT_STREQ(driver.options().newFilename, c.name);
    // EXPECT_STREQ takes null pointers and treats null as equal only to null, so an empty path
    // would fail the row that expects none.
    EXPECT_STREQ(driver.options().receiverPath, c.path);
  }
  Console console;
  WUB_FileTransferDriver both(console.out(), console.in());
  // An absolute new name already sets the receiver's path, so -o contradicts it. With the relative
  // name in the table's last row the same -o is accepted.
  ASSERT_EQ(parse(both, {"-f", "a", "-s", "S", "-r", "R", "-n", "/abs/x.bin", "-o", "o"}),
            WUB_Success);
  EXPECT_EQ(both.validateParms(), WUB_SyntaxError);
  EXPECT_EQ(console.text(), "Path specified with qualified filename\n");
}

TEST(ClientStandardInput, TokensReplaceTheCommandLine) {
  // Blanks, a tab, a line feed and a CR LF pair all separate tokens here. The carriage return must
  // not stick to the value, or the sender would not equal "Sender".
  Console console("-f a.txt\n  -s\tSender\r\n-r Receiver\n");
  WUB_FileTransferDriver driver(console.out(), console.in());
  ASSERT_EQ(parse(driver, {"stdin", "-z", "ignored"}), WUB_Success);
  EXPECT_STREQ(driver.options().filename, "a.txt");
  EXPECT_STREQ(driver.options().sender, "Sender");
  EXPECT_STREQ(driver.options().receiver, "Receiver");
  // The -z on the command line itself was dropped together with "ignored", so compress was never
  // set.
  EXPECT_EQ(driver.options().compress, nullptr);
  EXPECT_EQ(driver.validateParms(), WUB_Success);
}

TEST(ClientStandardInput, EmptyInputKeepsTheCommandLine) {
  // With no tokens to take its place, the word stays an ordinary argument and is refused like any
  // other plain one, with 54.
  Arguments args({"SYSIN"});
  Console console("");
  EXPECT_EQ(WUB_CommandLineProcessing(args.argc(), args.argv(), console.out(), console.in()), 54);
  EXPECT_EQ(console.text(), "Invalid parameter:   \"SYSIN\"\n");
}

TEST(ClientStandardInput, InputBeyondItsBuffersIsRefused) {
  // Each input passes one limit only: the first is a single token of 5000 bytes, over the 4095
  // allowed, while the second is just 900 bytes long but holds 300 arguments, over the 255
  // allowed.
  struct {
    std::string input;
    const char* message;
  } cases[] = {
      {std::string(5000, 'a') + "\n", "Standard input arguments exceed 4095 bytes\n"},
      {[] {
         std::string many;
         for (int i = 0; i < 300; ++i) many += "-z\n";
         return many;
       }(),
       "Standard input holds more than 255 arguments\n"},
  };
  for (const auto& c : cases) {
    Arguments args({"STDIN"});
    Console console(c.input);
    EXPECT_EQ(WUB_CommandLineProcessing(args.argc(), args.argv(), console.out(), console.in()),
              WUB_InsufficientBufferSize);
    // Compares the whole output, so the refusal must be the sole message, with no usage text or
    // option error around it.
    EXPECT_EQ(console.text(), c.message);
  }
}

TEST(ClientProgram, NameAloneShowsTheUsageAndExits54) {
  const std::string program = std::string(VELA_BINARY_DIR) + "/bin/wubxfer";
  // Starts the built program itself, which covers the path from main to the process's exit code.
  // popen captures standard output only, so the usage text has to go there.
  std::FILE* pipe = popen(program.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string shown;
  char piece[1024];
  size_t got;
  while ((got = std::fread(piece, 1, sizeof piece, pipe)) > 0) shown.append(piece, got);
  // Called after reading to the end of the output: closing the pipe earlier could end the program
  // by a signal while it still writes, and it would then have no exit code.
  const int status = pclose(pipe);
  // WEXITSTATUS has a meaning only for a process that exited normally, so this is checked first
  // and ends the test if it fails.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 54);
  // rfind with position 0 can match only at the start, so nothing may be printed ahead of the
  // usage.
  EXPECT_EQ(shown.rfind("Usage:\t-f <filename> [-n <newfilename>]\n", 0), 0u) << shown;
  EXPECT_NE(shown.find("   @<xml file> File containing prebuilt XML.\n\n   -? Print"),
            std::string::npos);
}

}  // namespace
