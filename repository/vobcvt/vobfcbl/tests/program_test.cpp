// The program run as a real process on copybooks written by the test:
// switches, the file it writes, its messages and its exit code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// exitCode stays at -1 when the program did not exit normally, so a crash matches neither 0 nor 1.
struct ProgramRun {
  int exitCode = -1;
  std::string out, err;
};

// Gives each test a folder of its own for copybooks, captured output and, through TMPDIR,
// temporary files. The helpers take names relative to that folder. A test may run several cases
// through the same a.cpy, since write replaces it, but a definition file stays until it is removed
// or replaced.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the folder's real name over the X's.
    char pattern[] = "/tmp/vobfcbl_program_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // Parent folders are made first, as an output stream creates none: "data/cust" needs data. The
  // stream is closed when the statement ends, so the program reads the whole text.
  void write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(m_dir + "/" + name).parent_path());
    std::ofstream(m_dir + "/" + name) << text;
  }
  // A missing file reads as an empty string. A check that some text is absent would then pass, so
  // tests also check the exit code or look for text that must be there.
  std::string read(const std::string& name) const {
    std::ifstream in(m_dir + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(m_dir + "/" + name); }
  // Runs the program in the test's folder (arguments are the test's own,
  // without quotes); REPLACING files go to the folder too. env: further
  // NAME=value settings.
  ProgramRun run(const std::string& args, const std::string& env = "") {
    // The change of folder lets arguments, and the paths in messages, stay relative, such as
    // "a.cpy". The settings before the program's name hold for this one process, so tracing
    // switched on in one run does not reach the next.
    const std::string command = "cd " + m_dir + " && TMPDIR=" + m_dir + " " + env +
                                " " VOBFCBL_PROGRAM " " + args + " >" + m_dir + "/.out 2>" + m_dir +
                                "/.err";
    ProgramRun r;
    const int status = std::system(command.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = read(".out");
    r.err = read(".err");
    // Both streams are read by now; removing their files leaves the folder with the test's files
    // and the program's own.
    std::filesystem::remove(m_dir + "/.out");
    std::filesystem::remove(m_dir + "/.err");
    return r;
  }
  std::size_t temporaryFiles() const {
    std::size_t n = 0;
    // rfind with position 0 matches only at the start of the name, and each match adds 1.
    // Subfolders are not searched.
    for (const auto& e : std::filesystem::directory_iterator(m_dir))
      n += e.path().filename().string().rfind("vobfcbl_replacing_", 0) == 0;
    return n;
  }

  std::string m_dir;
};

// The smallest useful record: one group, R, with one field.
constexpr const char* kRecord =
    "       01 R.\n"
    "          05 A PIC X(4).\n";

TEST_F(ProgramTest, OutputNamedAfterTheInput) {
  write("a.cpy", kRecord);
  write("data/cust", kRecord);
  // An extension is replaced, a name without one gets .mdr added in the input's own folder, and -o
  // is taken as it stands, whatever its extension.
  const struct {
    const char* args;
    const char* file;
  } cases[] = {
      {"-i a.cpy", "a.mdr"},
      {"-i data/cust", "data/cust.mdr"},
      {"-i a.cpy -o x.xml", "x.xml"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.exitCode, 0) << c.args << r.err;
    EXPECT_TRUE(exists(c.file)) << c.args;
    EXPECT_THAT(read(c.file), HasSubstr("<Group name=\"R\""));
  }
}

// The file named after the input is replaced when it is a definition file
// (an earlier run's); any other file of that name only when -o names it.
TEST_F(ProgramTest, TheUnnamedOutputReplacesNoFileButADefinitionFile) {
  write("a.cpy", kRecord);
  write("a.mdr", "notes of mine\n");
  ProgramRun r = run("-i a.cpy");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_THAT(r.err, HasSubstr("Error: a.mdr exists and is no definition file; name it with -o"));
  // The refusal must also leave the text untouched, not just return an error.
  EXPECT_EQ(read("a.mdr"), "notes of mine\n");
  r = run("-i a.cpy -o a.mdr");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(read("a.mdr"), HasSubstr("<Group name=\"R\""));
  // An earlier run's file is the program's own.
  write("a.cpy", "       01 S.\n          05 B PIC X(2).\n");
  // The record is now called S, so the check below cannot pass on the file that the run with -o
  // left behind.
  r = run("-i a.cpy");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(read("a.mdr"), HasSubstr("<Group name=\"S\""));
}

TEST_F(ProgramTest, NamespacePathNestsNamespaces) {
  write("a.cpy", kRecord);
  const ProgramRun r = run("-i a.cpy -ns A.B");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Each part of the dotted path is exported as a namespace of its own, the outer one first.
  EXPECT_THAT(r.err, HasSubstr("Info: Namespace exported 'A'.\nInfo: Namespace exported 'B'."));
  const std::string mdr = read("a.mdr");
  const auto a = mdr.find("<Namespace name=\"A\">");
  const auto b = mdr.find("<Namespace name=\"B\">");
  const auto formats = mdr.find("<MessageFormats>");
  ASSERT_NE(a, std::string::npos);
  // Positions stand for nesting: A opens before B, and B before the formats it holds. If B were
  // missing, the second comparison would fail.
  EXPECT_LT(a, b);
  EXPECT_LT(b, formats);
}

TEST_F(ProgramTest, RedefinedAndRedefiningItemsStandAlone) {
  write("a.cpy",
        "       01 R.\n"
        "          05 A PIC X(4).\n"
        "          05 B REDEFINES A PIC 9(4).\n");
  const ProgramRun r = run("-i a.cpy");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.err,
              HasSubstr("Standalone definition 'R_A' was generated \n\tfor redefined item."));
  EXPECT_THAT(r.err,
              HasSubstr("Standalone definition 'R_B' was generated \n\tfor redefining item."));
  // The standalone definitions are exported before R, whose item refers to R_A by name.
  EXPECT_THAT(r.err, HasSubstr("Info: Definition exported 'R_A'.\nInfo: Definition exported "
                               "'R_B'.\nInfo: Definition exported 'R'."));
  const std::string mdr = read("a.mdr");
  // The group holds one item for the shared bytes, the redefined A. B exists only as the
  // definition R_B, whose name does not contain the text searched for.
  EXPECT_THAT(mdr, HasSubstr("<item definition=\"R_A\" name=\"A\"/>"));
  EXPECT_THAT(mdr, Not(HasSubstr("name=\"B\"")));
}

// A table counts its rows by the item its DEPENDING ON names in any case,
// under the name the group holds that item by.
TEST_F(ProgramTest, ATableCountsByItsCountInAnyCase) {
  // The last spelling shows that an underscore also counts as a hyphen when the names are matched.
  for (const char* counter : {"n-count", "N-COUNT", "N-Count", "n_count"}) {
    SCOPED_TRACE(counter);
    write("a.cpy", std::string("       01 R.\n"
                               "          05 n-count PIC 9.\n"
                               "          05 T PIC X OCCURS 0 TO 3 TIMES DEPENDING ON ") +
                       counter + ".\n");
    const ProgramRun r = run("-i a.cpy");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, Not(HasSubstr("does not preceding the array")));
    // The file uses the name as the item declares it, n-count, not as DEPENDING ON spells it.
    EXPECT_THAT(read("a.mdr"), HasSubstr("<occurs item=\"n-count\" max=\"3\" min=\"0\"/>"));
  }
}

// A longer redefinition lengthens the record after its item however the
// item's name is written: the REDEFINES clause names it in upper case and
// with - for _.
TEST_F(ProgramTest, ALongerRedefinitionLengthensTheRecordWhateverTheSpelling) {
  // The spellings differ in case and in hyphen or underscore; each must lead to the same item.
  for (const char* name : {"CODE-A", "code-a", "Code_A", "CODE_A"}) {
    SCOPED_TRACE(name);
    write("a.cpy", std::string("       01 R.\n          05 ") + name +
                       " PIC X.\n"
                       "          05 B REDEFINES " +
                       name + " PIC X(3).\n");
    const ProgramRun r = run("-i a.cpy");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The item has 1 byte and its redefinition 3, so 2 bytes are missing. The filler supplies
    // them, and whatever follows the redefinition keeps its true offset.
    EXPECT_THAT(r.err, HasSubstr("FILLER1 of 2 bytes was added after it."));
    EXPECT_THAT(read("a.mdr"), HasSubstr("<Binary format=\"binary\" width=\"2\"/>"));
  }
}
// Nothing to export is a warning, not a failure: the exit code is 0 and no file is made.
TEST_F(ProgramTest, RenamesAndConditionNamesAloneExportNothing) {
  write("a.cpy",
        "       88 C VALUE 1.\n"
        "       66 RN RENAMES C.\n");
  const ProgramRun r = run("-i a.cpy");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("Warning: RENAMES keyword was ignored."));
  EXPECT_THAT(r.err, HasSubstr("Warning: Nothing to export. No converted definitions exist."));
  EXPECT_FALSE(exists("a.mdr"));
}

TEST_F(ProgramTest, TheRecordsOfACommunicationDescriptionStandAlone) {
  write("a.cpy",
        "       CD IN-CD FOR INPUT QUEUE IS Q1 STATUS KEY IS SK.\n"
        "       01 IN-REC.\n"
        "          05 IN-TEXT PIC X(80).\n"
        "          05 IN-N PIC 9(4) COMP.\n"
        "       01 IN-REC-2 PIC X(5).\n");
  const ProgramRun r = run("-i a.cpy");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The warning carries the name of the CD entry, so it was given while that entry was the current
  // item.
  EXPECT_THAT(r.err, HasSubstr("(IN-CD) \n\tWarning: CD keyword was ignored."));
  EXPECT_THAT(r.err, HasSubstr("Info: Definition exported 'IN-REC'."));
  EXPECT_THAT(r.err, HasSubstr("Info: Definition exported 'IN-REC-2'."));
  const std::string mdr = read("a.mdr");
  EXPECT_THAT(mdr, HasSubstr("name=\"IN-TEXT\""));
  // Only the records under the CD are kept; the queue named in its own clause leaves no mark in
  // the file.
  EXPECT_THAT(mdr, Not(HasSubstr("Q1")));
}

// Unlike the records under a CD, the 01 entries under an RD are dropped with it, although they
// have pictures and names of their own.
TEST_F(ProgramTest, AReportDescriptionExportsNothing) {
  write("a.cpy",
        "       RD R CONTROL IS N PAGE LIMIT 60.\n"
        "       01 H TYPE PAGE HEADING.\n"
        "          05 LINE 1 COLUMN 1 PIC X(10) VALUE 'TITLE'.\n"
        "       01 N TYPE DETAIL LINE PLUS 1.\n"
        "          05 COLUMN 5 PIC ZZ9 SOURCE N.\n");
  const ProgramRun r = run("-i a.cpy");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("(R) \n\tWarning: RD keyword was ignored."));
  EXPECT_THAT(r.err, HasSubstr("Warning: Nothing to export. No converted definitions exist."));
  EXPECT_FALSE(exists("a.mdr"));
}

TEST_F(ProgramTest, TraceLinesWhenTracingIsOn) {
  write("a.cpy",
        "       01 R.\n"
        "          05 N PIC 9.\n"
        "             88 SMALL VALUES 1 2.\n"
        "          05 T PIC X OCCURS 1 TO 5 DEPENDING ON N.\n"
        "          05 G.\n"
        "             10 A PIC X(2).\n"
        "          05 B REDEFINES G PIC 9(2).\n");
  // The same command without the settings comes first, to show that they alone bring the trace
  // file about.
  ASSERT_EQ(run("-i a.cpy -ns A.B -r").exitCode, 0);
  EXPECT_FALSE(exists("trace.log"));
  const ProgramRun r = run("-i a.cpy -ns A.B -r", "SAQ_RAS1=ALL SAQ_RAS1_FILE=trace.log");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string trace = read("trace.log");
  // Each line is sought anywhere in the trace, so neither their order nor the lines between them
  // matter.
  for (const char* line :
       {"main: Args - VOBFCBL", "Detail - Input filename switch optArg(a.cpy)",
        "Detail - Namespace switch optArg(A.B)", "Detail - -r switch: 1",
        "Detail - Output filename is generated from input: a.mdr", "Detail - Type is group",
        "Detail - Add value restriction: (1)", "Detail - Cardinality item is specified.",
        "Detail - The item is redefined.", "Detail - The item redefines: G",
        "Detail - Simple item.", "Detail - Standalone definition.", "Flow - Exit(0)"})
    EXPECT_THAT(trace, HasSubstr(line));
  // The failing run writes to a second file, so that its error line cannot be mixed up with the
  // first run's trace.
  EXPECT_THAT(run("-x", "SAQ_RAS1=ALL SAQ_RAS1_FILE=trace2.log").exitCode, 1);
  EXPECT_THAT(read("trace2.log"), HasSubstr("!!! Error - Illegal argument."));
}

TEST_F(ProgramTest, StagesTraceTheirSteps) {
  // The picture is written with a small x on purpose; the trace must show it as X(3). The three
  // items give a text, a signed packed number and a figurative constant, so each way of setting a
  // VALUE is passed through.
  write("a.cpy",
        "       01 R.\n"
        "          05 J PIC x(3) JUSTIFIED RIGHT VALUE 'AB'.\n"
        "          05 P PIC S9(3) COMP-3 VALUE +123.\n"
        "          05 Z PIC 9(2) VALUE ZERO.\n");
  const ProgramRun r = run("-i a.cpy -compat 300", "SAQ_RAS1=ALL SAQ_RAS1_FILE=trace.log");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string trace = read("trace.log");
  // The last line is the packed default: +123 becomes 0x12 0x3c, the digits 1, 2, 3 and then the
  // half-byte C for plus.
  for (const char* line :
       {// extraction
        "vobCblExtractObj: Args - item(J) ", "Detail - Node: format_1",
        "Detail - Node: picture replaced(0)", "Detail - Node: string replaced(0)",
        "Detail - Node: figurative_literal",
        // PICTURE
        "Detail - m_picture: X(3)", "Detail - N: 0", "Detail - X: 1", "Detail - edit: 0",
        "Detail - picProps()->props()[VobCblPicProps::SIZE]: 3",
        "Detail - picProps()->props()[VobCblPicProps::Digits]: 2",
        "Detail - Picture already is analyzed",
        // VALUE
        "setStrValue: Args - text('AB') ", "setNumValue: Args - text(+123) ",
        "setFigConst: Args - code(", "Detail - this(0x", ") reqLength(3) m_type(",
        // definitions
        "Detail - Kind bits: 8 usage: 0", "Detail - Justified", "Detail - Setting value: AB",
        "Detail - Bin result: 0x12 0x3c"})
    EXPECT_THAT(trace, HasSubstr(line));
}

// A packed number without S has no sign (its half-byte is F); one with S
// keeps the definition it always had.
TEST_F(ProgramTest, PackedNumbersWithoutSHaveNoSign) {
  write("a.cpy",
        "       01 R.\n"
        "          05 U PIC 9(3) COMP-3.\n"
        "          05 S PIC S9(3)V9 PACKED-DECIMAL.\n");
  const ProgramRun r = run("-i a.cpy");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string mdr = read("a.mdr");
  // Cuts out the text from the item's level and name to the next "/>", so a check sees this item's
  // attributes and not its neighbour's. An item not found gives an empty string.
  const auto numberOf = [&](const std::string& item) {
    const size_t at = mdr.find("\"05 " + item + " PICTURE");
    return at == std::string::npos ? std::string() : mdr.substr(at, mdr.find("/>", at) - at);
  };
  EXPECT_THAT(numberOf("U"), HasSubstr("signPosition=\"none\""));
  // Also guards the next check, which an empty string would pass: the presentation is found only
  // if the item is.
  EXPECT_THAT(numberOf("S"), HasSubstr("presentation=\"packedDecimal\""));
  EXPECT_THAT(numberOf("S"), Not(HasSubstr("signPosition")));
}

TEST_F(ProgramTest, FailuresWriteNoFile) {
  // One case for each kind of failure: a syntax error, a member that cannot be found, a usage that
  // does not suit the picture, and a name declared twice in one group.
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"       01 A PIC X VALUE.\n", "Error: Cobol source contains errors. Conversion stopped."},
      {"       01 R.\n           COPY NOWHERE.\n", "cannot access include file"},
      {"       01 A PIC X(4) COMP.\n", "Unknown usage is specified."},
      {"       01 R.\n          05 A PIC X.\n          05 A PIC X.\n", "name multiply declared"},
  };
  for (const auto& c : cases) {
    write("a.cpy", c.source);
    const ProgramRun r = run("-i a.cpy");
    EXPECT_EQ(r.exitCode, 1) << c.source;
    EXPECT_THAT(r.err, HasSubstr(c.message)) << c.source;
    // Every case must fail, so no earlier case can have left this file and none has to be removed
    // in the loop.
    EXPECT_FALSE(exists("a.mdr")) << c.source;
  }
}

// A count beyond what the importer holds is refused at its line, never held
// to the limit: the fields after it would lie elsewhere than in the record.
TEST_F(ProgramTest, CountsAboveTheLimitsAreRefusedAtTheirLine) {
  // The place is the name's line and column. Width errors name the first item, from the inside
  // out, that goes over the limit. 16777216 entries of 200 bytes are 3355443200, which is too wide
  // for R, the holder of the table. With three nested tables C is 4096 * 200 = 819200 bytes wide,
  // and 4096 of those already make B too wide, so the place is B's.
  const struct {
    const char* item;
    const char* message;
    const char* place;
  } cases[] = {
      {"05 B PIC X(99999999).",
       "PICTURE X(99999999) has a repetition count above the limit of 16777216.",
       "\"a.cpy\":   3, 14 (B)"},
      {"05 B PIC S9(16777217) COMP-3.",
       "PICTURE S9(16777217) has a repetition count above the limit of 16777216.",
       "\"a.cpy\":   3, 14 (B)"},
      {"05 B PIC X OCCURS 99999999 TIMES.", "OCCURS count is above the limit of 16777216.",
       "\"a.cpy\":   3, 14 (B)"},
      {"05 B PIC X OCCURS 99999999999 TIMES.", "OCCURS count is above the limit of 16777216.",
       "\"a.cpy\":   3, 14 (B)"},
      // The record's width: a table of 200-byte entries, and tables nested.
      {"05 B OCCURS 16777216 TIMES.\n            10 C PIC X(200).",
       "The item is wider than the limit of 2147483647 bytes.", "\"a.cpy\":   1, 11 (R)"},
      {"05 B OCCURS 4096 TIMES.\n            10 C OCCURS 4096 TIMES.\n"
       "              15 D PIC X(200).",
       "The item is wider than the limit of 2147483647 bytes.", "\"a.cpy\":   1, 11 (R)"},
      {"05 B OCCURS 4096 TIMES.\n            10 C OCCURS 4096 TIMES.\n"
       "              15 D OCCURS 4096 TIMES.\n                20 E PIC X(200).",
       "The item is wider than the limit of 2147483647 bytes.", "\"a.cpy\":   3, 14 (B)"},
  };
  for (const auto& c : cases) {
    // The tested item always starts on the third line, after the record and the field A, which is
    // why the places above say 3, 14.
    write("a.cpy", std::string("       01 R.\n          05 A PIC X.\n          ") + c.item + "\n");
    const ProgramRun r = run("-i a.cpy");
    EXPECT_EQ(r.exitCode, 1) << c.item;
    EXPECT_THAT(r.err, HasSubstr(c.message)) << c.item;
    EXPECT_THAT(r.err, HasSubstr(c.place)) << c.item;
    EXPECT_FALSE(exists("a.mdr")) << c.item;
  }
  // At the limit the width is the picture's.
  write("a.cpy", "       01 R.\n          05 A PIC X(16777216).\n");
  // 16777216 is taken while 16777217 is refused above, so the limit itself is allowed.
  const ProgramRun r = run("-i a.cpy");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(read("a.mdr"), HasSubstr("16777216"));
}

// A picture of only S, V and P symbols occupies no byte: refused at its
// item, never made a field of width 0; with a digit or a character it is
// taken.
TEST_F(ProgramTest, PicturesWithoutCharacterPositionsAreRefusedAtTheirItem) {
  // The refused pictures must stay ahead of the taken ones. A taken case writes a.mdr, nothing
  // removes it between cases, and a refused case after it would find the file.
  const struct {
    const char* picture;
    bool taken;
  } cases[] = {
      {"P(31)", false}, {"SPPP", false}, {"SV", false}, {"S", false},
      {"P(3)9", true},  {"SVP9", true},  {"X", true},
  };
  for (const auto& c : cases) {
    write("a.cpy", std::string("       01 R.\n          05 A PIC X.\n          05 B PIC ") +
                       c.picture + ".\n");
    const ProgramRun r = run("-i a.cpy");
    if (c.taken) {
      EXPECT_EQ(r.exitCode, 0) << c.picture << r.err;
      continue;
    }
    EXPECT_EQ(r.exitCode, 1) << c.picture;
    // The message repeats the picture as the copybook has it, P(31) for instance, not spelled out
    // symbol by symbol.
    EXPECT_THAT(r.err,
                HasSubstr(std::string("PICTURE ") + c.picture + " has no character positions."))
        << r.err;
    EXPECT_THAT(r.err, HasSubstr("\"a.cpy\":   3, 14 (B)")) << r.err;
    EXPECT_FALSE(exists("a.mdr")) << c.picture;
  }
}

// A VALUE its item cannot hold is refused at its line, as a compiler does:
// stored, the default would make every use of the record format fail.
// A copybook's texts are UTF-8, the process code page: a byte of another
// page (windows-1252's 0xE9 alone) in a VALUE or a condition's value ends
// the run at its item instead of leaving the value and the description
// empty; the same character in UTF-8 is kept.
TEST_F(ProgramTest, TextsThatAreNotUtf8AreRefusedAtTheirItem) {
  // The byte 0xE9 alone is no complete UTF-8 sequence, while 0xC3 0xA9 is the same letter in
  // UTF-8. The second case has the bad byte in a condition name, not in the item's own VALUE.
  const struct {
    const char* item;
    bool taken;
  } cases[] = {
      {"05 B PIC X(5) VALUE 'Caf\xe9'.", false},
      {"05 B PIC X(5).\n             88 B-CAFE VALUE 'Caf\xe9'.", false},
      {"05 B PIC X(5) VALUE 'Caf\xc3\xa9'.", true},
  };
  for (const auto& c : cases) {
    write("a.cpy", std::string("       01 R.\n          05 A PIC X.\n          ") + c.item + "\n");
    // Removed before each run, so that the checks see only what this case wrote.
    std::filesystem::remove(m_dir + "/a.mdr");
    // With -r the values of condition names are exported as restrictions, so they count as text to
    // convert.
    const ProgramRun r = run("-i a.cpy -r");
    if (c.taken) {
      EXPECT_EQ(r.exitCode, 0) << c.item << r.err;
      EXPECT_THAT(read("a.mdr"), HasSubstr("defaultValue=\"Caf\xc3\xa9\"")) << c.item;
      continue;
    }
    EXPECT_EQ(r.exitCode, 1) << c.item;
    EXPECT_THAT(r.err,
                HasSubstr("\tError: Cannot convert with vobToUnicode(): the text holds bytes "
                          "that are not UTF-8"))
        << c.item;
    EXPECT_THAT(r.err, HasSubstr("\"a.cpy\":   3")) << c.item;
    EXPECT_FALSE(exists("a.mdr")) << c.item;
  }
}

TEST_F(ProgramTest, AValueBeyondItsItemIsRefusedAtItsLine) {
  // Lengths are those of the stored text: X'414243' is 3 characters, and Z'AB' is 3 with its
  // closing null. ALL 'ABC' counts its literal once. COMP is held to the picture's digits, so
  // 32767 is too long for S9(4), while COMP-5 is held to its bytes: S9V99 takes 2 bytes, and
  // -327.68 is stored as -32768, just within range. Leading zeros do not count, and in 99PPP the
  // value 12000 needs only the digits 12.
  const struct {
    const char* item;
    const char* message;  // null: taken
  } cases[] = {
      {"05 B PIC X(3) VALUE 'ABCDE'.", "VALUE is 5 characters long, longer than the item's 3."},
      {"05 B PIC X(2) VALUE X'414243'.", "VALUE is 3 characters long, longer than the item's 2."},
      {"05 B PIC X(2) VALUE Z'AB'.", "VALUE is 3 characters long, longer than the item's 2."},
      {"05 B PIC X(2) VALUE ALL 'ABC'.", "VALUE is 3 characters long, longer than the item's 2."},
      {"05 B PIC 9(2) VALUE 12345.", "VALUE 12345 does not fit the item: 2 integer digits."},
      {"05 B PIC S9(3)V99 VALUE -1234.5.",
       "VALUE -1234.5 does not fit the item: 3 integer digits."},
      {"05 B PIC S9(4) COMP VALUE -123456.",
       "VALUE -123456 does not fit the item: 4 integer digits."},
      {"05 B PIC S9(5) COMP-3 VALUE 123456.",
       "VALUE 123456 does not fit the item: 5 integer digits."},
      {"05 B PIC S9(4) COMP VALUE 32767.", "VALUE 32767 does not fit the item: 4 integer digits."},
      // COMP-5 holds its bytes' whole range.
      {"05 B PIC S9(4) COMP-5 VALUE 32768.",
       "VALUE 32768 does not fit the item: 2 bytes, -32768 to 32767."},
      {"05 B PIC 9(4) COMP-5 VALUE -1.", "VALUE -1 does not fit the item: 2 bytes, 0 to 65535."},
      {"05 B PIC S9(9) COMP-5 VALUE -2147483649.",
       "VALUE -2147483649 does not fit the item: 4 bytes, -2147483648 to 2147483647."},
      {"05 B PIC 9(18) COMP-5 VALUE 99999999999999999999.",
       "VALUE 99999999999999999999 does not fit the item: 8 bytes, 0 to 18446744073709551615."},
      // One or two digits take one byte, as compilers lay the item out.
      {"05 B PIC S99 COMP-5 VALUE 200.", "VALUE 200 does not fit the item: 1 byte, -128 to 127."},
      {"05 B PIC 99 COMP-5 VALUE 256.", "VALUE 256 does not fit the item: 1 byte, 0 to 255."},
      {"05 B PIC S9 COMP-5 VALUE -129.", "VALUE -129 does not fit the item: 1 byte, -128 to 127."},
      // Digits after V are stored: 12.8 is 128.
      {"05 B PIC S9V9 COMP-5 VALUE 12.8.",
       "VALUE 12.8 does not fit the item: 1 byte, -12.8 to 12.7."},
      {"05 B PIC S9V99 COMP-5 VALUE 327.68.",
       "VALUE 327.68 does not fit the item: 2 bytes, -327.68 to 327.67."},
      {"05 B PIC S9V99 COMP-5 VALUE -327.68.", nullptr},
      {"05 B PIC S9V9 COMP-5 VALUE 12.7.", nullptr},
      {"05 B PIC S9 COMP-5 VALUE -128.", nullptr},
      {"05 B PIC 99 COMP-5 VALUE 255.", nullptr},
      {"05 B PIC S9(4) COMP-5 VALUE -32768.", nullptr},
      {"05 B PIC 9(4) COMP-5 VALUE 65535.", nullptr},
      {"05 B PIC S9(18) COMP-5 VALUE -9223372036854775808.", nullptr},
      {"05 B PIC 9(18) COMP-5 VALUE 18446744073709551615.", nullptr},
      {"05 B PIC X(2) VALUE 12345.", "VALUE is 5 characters long, longer than the item's 2."},
      {"05 B PIC X(3) VALUE 'ABC'.", nullptr},
      {"05 B PIC X(3) VALUE Z'AB'.", nullptr},
      {"05 B PIC X(4) VALUE X'41424344'.", nullptr},
      {"05 B PIC X(5) VALUE ALL 'AB'.", nullptr},
      {"05 B PIC S9(3)V99 VALUE -123.45.", nullptr},
      {"05 B PIC 9(3) VALUE 00012.", nullptr},
      {"05 B PIC V99 VALUE .25.", nullptr},
      {"05 B PIC 99PPP VALUE 12000.", nullptr},
      {"05 B PIC 9(3) VALUE ZERO.", nullptr},
  };
  for (const auto& c : cases) {
    write("a.cpy", std::string("       01 R.\n          05 A PIC X.\n          ") + c.item + "\n");
    // Needed because refused and taken cases are mixed: a file from a taken one would fail the
    // next refused one.
    std::filesystem::remove(m_dir + "/a.mdr");
    const ProgramRun r = run("-i a.cpy");
    if (!c.message) {
      EXPECT_EQ(r.exitCode, 0) << c.item << r.err;
      EXPECT_TRUE(exists("a.mdr")) << c.item;
      continue;
    }
    EXPECT_EQ(r.exitCode, 1) << c.item;
    // The place, the name and the error are compared as one text, which shows that the message was
    // written under B's own context.
    EXPECT_THAT(r.err, HasSubstr(std::string("\"a.cpy\":   3, 14 (B) \n\tError: ") + c.message))
        << c.item;
    EXPECT_FALSE(exists("a.mdr")) << c.item;
  }
}

// A COPY ... REPLACING inside a member copied with REPLACING: an error at
// the inner COPY's line of its member, exit code 1, no definition file.
TEST_F(ProgramTest, NestedReplacingIsAnErrorNamingTheMemberLine) {
  write("a.cpy", "       01 R.\n           COPY OUTER REPLACING ==X== BY ==Y==.\n");
  write("OUTER.cpy", "          05 X-A PIC X.\n           COPY INNER REPLACING ==E== BY ==F==.\n");
  write("INNER.cpy", "          05 E-B PIC X.\n");
  const ProgramRun r = run("-i a.cpy");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  // Column 47 is the period that ends the inner COPY.
  EXPECT_THAT(r.err,
              HasSubstr("OUTER.cpy\":   2, 47: Error       can not handle nested REPLACING"));
  EXPECT_THAT(r.err, HasSubstr("Error: Cobol source contains errors. Conversion stopped."));
  EXPECT_FALSE(exists("a.mdr"));
  // The failed run must leave none of its temporary files in TMPDIR, which is this test's folder.
  EXPECT_EQ(temporaryFiles(), 0u);
}

// A free-form source whose REPLACE puts a COPY of the source itself in the
// replaced text: the member's own REPLACE is met while the replaced text is
// still read, so it is refused and the run ends.
TEST_F(ProgramTest, AReplaceThatCopiesItsOwnSourceEnds) {
  const char* source =
      "       01 R.\n"
      "           REPLACE ==PFX== BY ==COPY M.==.\n"
      "          05 A PIC X.\n"
      "       PFX\n"
      "       PFX\n";
  write("a.cpy", source);
  write("M.cpy", source);
  // run waits for the program, so one that kept copying would hang the test here rather than fail
  // a check.
  const ProgramRun r = run("-f -i a.cpy");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_THAT(r.err, HasSubstr("M.cpy\":   2, 42: Error       can not handle nested REPLACING"));
  EXPECT_THAT(r.err, HasSubstr("Error: Cobol source contains errors. Conversion stopped."));
  EXPECT_FALSE(exists("a.mdr"));
  EXPECT_EQ(temporaryFiles(), 0u);
}

TEST_F(ProgramTest, IncludeLevel32IsFatalAndLeavesNoTemporaryFile) {
  // The loop is entered through a COPY with REPLACING, so the fatal error comes while replaced
  // text is being read. The COPY inside the member has no REPLACING, which keeps the error for
  // nested REPLACING out of the way.
  write("a.cpy", "       01 R.\n           COPY LOOPMEM REPLACING ==X== BY ==Y==.\n");
  write("LOOPMEM.cpy", "           COPY LOOPMEM.\n");
  const ProgramRun r = run("-i a.cpy");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.err, HasSubstr("too many nested COPY's"));
  EXPECT_THAT(r.err, HasSubstr("Error: Cobol source contains errors. Conversion stopped."));
  // A fatal end has to clean up as well as an ordinary one.
  EXPECT_EQ(temporaryFiles(), 0u);
  EXPECT_FALSE(exists("a.mdr"));
}

// A member that copies itself: bounded, and the fatal message names the
// line of the COPY that loops, not the start of the member.
TEST_F(ProgramTest, AMemberThatCopiesItselfNamesTheCopyLine) {
  write("a.cpy", "       01 R.\n           COPY SELFMEM.\n");
  write("SELFMEM.cpy", "          05 S-A PIC X.\n           COPY SELFMEM.\n");
  const ProgramRun r = run("-i a.cpy");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.err, HasSubstr("SELFMEM.cpy\":   2, 24: Fatal       too many nested COPY's"));
  EXPECT_THAT(r.err, Not(HasSubstr(":   1,  1: Fatal")));
  EXPECT_FALSE(exists("a.mdr"));
}

// COPY ... OF a library finds the member by its name in the given folders;
// the file taken is named, so a member of that name in another library
// folder does not go in unnoticed.
TEST_F(ProgramTest, CopyOfALibraryNamesTheMemberFileTaken) {
  // The two members share a name but declare different items, so the item found in the output
  // tells which file was copied.
  write("first/MEMB.cpy", "          05 A PIC X.\n");
  write("second/MEMB.cpy", "          05 B PIC X.\n");
  for (const char* of : {"OF", "IN"}) {
    write("a.cpy", std::string("       01 R.\n           COPY MEMB ") + of + " SECOND.\n");
    // The folders are searched in the order given: first/MEMB.cpy is taken although the COPY names
    // SECOND. The warning is placed at column 25, the library's name.
    const ProgramRun r = run("-i a.cpy -d first -d second");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("\"a.cpy\":   2, 25: Warning     library SECOND takes no part in "
                                 "finding the member; copied first/MEMB.cpy"));
    EXPECT_THAT(read("a.mdr"), HasSubstr("<item name=\"A\""));
  }
  // With REPLACING the member copied is the same, its words replaced.
  write("a.cpy", "       01 R.\n           COPY MEMB OF SECOND REPLACING ==A== BY ==NEW-A==.\n");
  // A becomes NEW-A, which can only come from the member in first, as the other one declares B.
  const ProgramRun replaced = run("-i a.cpy -d first -d second");
  ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
  EXPECT_THAT(replaced.err, HasSubstr("copied first/MEMB.cpy"));
  EXPECT_THAT(read("a.mdr"), HasSubstr("<item name=\"NEW-A\""));
  // Without a library no such word.
  write("a.cpy", "       01 R.\n           COPY MEMB.\n");
  // Only the second folder is given now, and the missing OF or IN means there is no library to
  // warn about.
  const ProgramRun plain = run("-i a.cpy -d second");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_THAT(plain.err, Not(HasSubstr("library")));
}

TEST_F(ProgramTest, CopyMembersAreSoughtInTheGivenFolders) {
  write("lib/CUSTMEM.cbl", "          05 A PIC X.\n");
  write("a.cpy", "       01 R.\n           COPY CUSTMEM.\n");
  // Without the switches the member is not found, so the success below is due to them.
  EXPECT_EQ(run("-i a.cpy").exitCode, 1);
  // -d adds the folder and -e the extension; the COPY itself names neither.
  const ProgramRun r = run("-i a.cpy -d lib -e cbl");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(read("a.mdr"), HasSubstr("<item name=\"A\""));
}

TEST_F(ProgramTest, AMissingCopybookIsNamed) {
  const ProgramRun r = run("-i no-such-copybook.cpy");
  EXPECT_EQ(r.exitCode, 1);
  // The newline is part of the check: nothing may follow the file's name on that line.
  EXPECT_THAT(r.err, HasSubstr("cannot open input file: no-such-copybook.cpy\n"));
  EXPECT_FALSE(exists("no-such-copybook.mdr"));
}

TEST_F(ProgramTest, CommandLineErrors) {
  write("a.cpy", kRecord);
  // Usage text and complaints about an option go to standard output, while the missing input file
  // is reported on standard error. -compat accepts hexadecimal, 0x12C being 300, but refuses 200
  // and x300. A second -r is accepted and a second -c is not. An output path in a folder that does
  // not exist also ends with 1.
  const struct {
    const char* args;
    int exitCode;
    const char* out;
    const char* err;
  } cases[] = {
      {"-?", 0, "Usage: vobfcbl [options]", ""},
      {"-?", 0, "\t                   The input file's name with .mdr by default.\n", ""},
      {"-i a.cpy -x", 1, "Error: Unknown option '-x'", ""},
      {"", 1, "Usage: vobfcbl", "Error: Missed input file."},
      {"-i a.cpy -compat 200", 1, "Bad argument for option 'compat'", ""},
      {"-i a.cpy -compat x300", 1, "Bad argument for option 'compat'", ""},
      {"-i a.cpy -c -c", 1, "ERROR: ", ""},
      {"-i a.cpy -compat 0x12C -r -r", 0, "", ""},
      {"-i a.cpy -o /nonexistent/x.mdr", 1, "", ""},
  };
  for (const auto& c : cases) {
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr(c.out)) << c.args;
    EXPECT_THAT(r.err, HasSubstr(c.err)) << c.args;
  }
}

TEST_F(ProgramTest, FillersCardinalityAndDescriptions) {
  // N stands after the table it counts, which gives a warning and not a failure.
  write("a.cpy",
        "       01 R.\n"
        "          05 PIC X.\n"
        "          05 FILLER PIC X.\n"
        "          05 T PIC X OCCURS 1 TO 10 DEPENDING ON N.\n"
        "          05 N PIC 99.\n");
  const ProgramRun r = run("-i a.cpy -dnd");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("cardinality item 'N' specified \n\tfor item 'T' does not "
                               "preceding the array."));
  const std::string mdr = read("a.mdr");
  // An item without a name and one called FILLER share a single count, so they become FILLER1 and
  // FILLER2.
  EXPECT_THAT(mdr, HasSubstr("name=\"FILLER1\""));
  EXPECT_THAT(mdr, HasSubstr("name=\"FILLER2\""));
  EXPECT_THAT(mdr, Not(HasSubstr("description")));
}

TEST_F(ProgramTest, RestrictionsFromConditionNames) {
  write("a.cpy",
        "       01 S PIC X.\n"
        "          88 YES VALUE 'Y'.\n"
        "          88 NO VALUE 'N'.\n");
  ASSERT_EQ(run("-i a.cpy -r").exitCode, 0);
  EXPECT_THAT(read("a.mdr"), HasSubstr("<value>Y</value>"));
  // This run replaces the first run's a.mdr, which is allowed as that is a definition file. The
  // exit code is asserted first, so that the text read next is this run's.
  ASSERT_EQ(run("-i a.cpy -r -compat 300").exitCode, 0);
  EXPECT_THAT(read("a.mdr"), Not(HasSubstr("<restriction>")));
}

TEST_F(ProgramTest, DuplicateStandAloneDefinitionsAreReported) {
  // A standalone name joins the names from the record down to the item. Both groups are called
  // FILLER, so each would give R_FILLER_A for its redefined A.
  write("a.cpy",
        "       01 R.\n"
        "          05 FILLER.\n"
        "             10 A PIC X.\n"
        "             10 B REDEFINES A PIC X.\n"
        "          05 FILLER.\n"
        "             10 A PIC X.\n"
        "             10 B REDEFINES A PIC X.\n");
  const ProgramRun r = run("-i a.cpy");
  // The clash ends the run, and no file is written with just one of the two definitions.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.err, HasSubstr("Duplicate definition 'R_FILLER_A' was generated."));
  EXPECT_FALSE(exists("a.mdr"));
}

}  // namespace
