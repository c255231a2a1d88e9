// The control tools without a running connector: usage texts, finding the
// connector, the start tool's run of the connector process, the command
// files of fixconnectors, the command-line readers of the command
// libraries and the status report.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "connector_directory.h"
#include "control_documents.h"
#include "status_report.h"
#include "tool_runner.h"
#include "vela_test/peer_processes.h"
#include "vela_test/poll_within.h"
#include "yixctrld/yix_ctrl_command.h"
#include "yixshr/configuration_data.h"
#include "yixshr/yix_client_connector.h"
#include "yixshr/yix_server_connector.h"
#include "yixstatd/yix_stat_command.h"
#include "yixstopd/yix_stop_command.h"
#include "zemrhf/zemrhf.h"

namespace {

namespace fs = std::filesystem;
using yix_test::component;
using yix_test::element;
using yix_test::runTool;
using yix_test::toolPath;
using yix_test::ToolRun;

// Writes each argument on a line of <its folder>/args; exits with
// $RECORDER_EXIT.
constexpr char kRecorder[] =
    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
    "exit ${RECORDER_EXIT:-0}\n";

// Each test gets a new folder, a connector directory made from the LDIF test data, and a recorder
// standing in for the command file of fixconnectors. Everything goes to the tools through the
// environment, which outlives a test in the same process, so SetUp has to put back whatever a test
// may have changed.
class ControlTools : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/yix-tooltest-XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable array
    // and not a pointer to a literal.
    folder_ = mkdtemp(pattern);
    yix_test::ConfigurationSettings settings;
    settings.keyPrompt = yix_test::promptFolder() + "/write_nothing.sh";
    settings.ldifFile = VELA_CONTROL_DATA_DIR "/tool_connectors.ldif";
    directory_ = yix_test::makeConnectorDirectory(yix_test::Backend::File, settings);
    writeScript(folder_ + "/recorder", kRecorder);
    setenv("YIX_FIXCONNECTOR_CONTROL", (folder_ + "/recorder").c_str(), 1);
    // One test sets this to 4. Left in place, it would make the recorder fail in tests that expect
    // status 0.
    unsetenv("RECORDER_EXIT");
  }
  // remove_all deletes a symbolic link without following it, so the lib link that StartTool adds
  // does not take the build's libraries with it.
  void TearDown() override { fs::remove_all(folder_); }

  static void writeScript(const std::string& path, const std::string& text) {
    // The temporary stream is flushed and closed at the end of this statement. The script is
    // therefore complete, and no longer open for writing, when it is first run.
    std::ofstream(path) << text;
    // Replaces the permissions rather than adding to them. The owner's execute bit is what lets
    // the tools start the script.
    fs::permissions(path, fs::perms::owner_all);
  }
  ToolRun tool(const std::string& name, std::vector<std::string> args,
               const std::string& input = {}) {
    args.insert(args.begin(), toolPath(name));
    return runTool(folder_, std::move(args), input);
  }
  // What the recorder was last started with.
  std::string recorded(const std::string& folder) const {
    // A recorder rewrites its args file on each run but nothing clears it between runs. A test
    // that wants to show that nothing ran must remove the file first.
    return vela_test::fileContents(folder + "/args");
  }

  std::string folder_;
  std::unique_ptr<yix_test::ConnectorDirectory> directory_;
};

TEST_F(ControlTools, UsageTextsFollowTheBuildLine) {
  const struct {
    const char* tool;
    const char* banner;
    const char* usage;
  } cases[] = {
      {"yixstart", "yixstart (",
       "Usage: yixstart [-n <Connector Name>] [-?] \nWhere:\n\t-n Gives the Connector name to "
       "start.\n\t-? Displays this help message.\n\n"},
      {"yixstop", "yixstop (",
       "Usage: yixstop [-c <Client Name>] [-n <Connector Name>] [-w <Seconds>] [-?] \nWhere:\n\t-c "
       "Gives the Vela Client name to use for sending requests.\n\t-n Gives the Connector name to "
       "stop.\n\t-w Gives the maximum seconds to wait for the Connector response.\n\t-? Displays "
       "this help message.\n\nThe client name defaults to ClientGroup1.\n"},
      {"yixstats", "yixstats (",
       "Usage: yixstats [-c <Client Name>] [-n <Connector Name>] [-w <Seconds>] [-?] "
       "\nWhere:\n\t-c "
       "Gives the Vela Client name to use for sending requests.\n\t-n Gives the Connector name to "
       "retrieve the status of.\n\t-w Gives the maximum seconds to wait for the Connector "
       "response.\n\t-? Displays this help message.\n\nThe client name defaults to "
       "ClientGroup1.\n"},
      {"yixctrl", "yixtrl (",
       "Usage: yixctrl [-c <Vela Client Name>] [-n <Connector Name>]\n               [-w <Maximum "
       "Seconds to wait>\n               [-r <Dispatcher Name>] [-v Server Name>]\n               "
       "[-p <Plug-in Name>] [-t <Client Name>]\n               [-a <Action: "
       "Start/Stop/Pause/Continue/Purge>]\nWhere:\n\t-c Gives the Vela Client name to initialize "
       "as.\n\t-n Gives the Connector name to manage.\n\t-r Gives the Dispatcher name to "
       "manage.\n\t-v Gives the Server name to manage.\n\t-t Gives the Client name to "
       "manage.\n\t-p Gives the Plug-in name to manage.\n\t-a Specifies the action to take: "
       "Start/Stop/Pause/Continue/Purge.\n\t-? Displays this help message.\n\nThe client name "
       "defaults to ClientGroup1.\n"},
  };
  // Asked for, the usage is the answer (standard output, status 0); after
  // a refusal, which names the option, it goes to standard error (status 1).
  struct Asking {
    // Options only; tool() puts the program's path in front of them.
    std::vector<std::string> args;
    int status;
    const char* refusal;  // the line before the banner, after the tool's name
  };
  // The third row shows that a request for help wins over a valid name given before it, and the
  // fourth that one unknown option is enough to refuse an otherwise valid line.
  const Asking askings[] = {{{"-?"}, 0, nullptr},
                            {{"-h"}, 0, nullptr},
                            {{"-n", "TestCon", "--help"}, 0, nullptr},
                            {{"-n", "TestCon", "-x"}, 1, ": illegal option -- x\n"}};
  for (const auto& c : cases) {
    for (const Asking& asking : askings) {
      const ToolRun run = tool(c.tool, asking.args);
      EXPECT_EQ(run.status, asking.status) << c.tool;
      // Picks the stream that should hold the usage; the next check requires the other one to be
      // empty.
      std::string shown = asking.refusal ? run.err : run.out;
      EXPECT_EQ(asking.refusal ? run.out : run.err, "") << c.tool;
      if (asking.refusal) {
        const std::string refusal = std::string(c.tool) + asking.refusal;
        // rfind with position 0 can match only at the start, so this is a "starts with" test. It
        // is an ASSERT because the erase below would otherwise cut away the wrong text.
        ASSERT_EQ(shown.rfind(refusal, 0), 0u) << shown;
        shown.erase(0, refusal.size());
      }
      const size_t lineEnd = shown.find('\n');
      ASSERT_NE(lineEnd, std::string::npos) << c.tool << shown;
      // Of the banner only the start, a comma and the closing ")." are checked, so the details of
      // the build may differ. The text after its line end must match exactly.
      const std::string banner = shown.substr(0, lineEnd);
      EXPECT_EQ(banner.rfind(c.banner, 0), 0u) << banner;
      EXPECT_EQ(banner.substr(banner.size() - 2), ").") << banner;
      EXPECT_NE(banner.find(','), std::string::npos) << banner;
      EXPECT_EQ(shown.substr(lineEnd + 1), c.usage) << c.tool;
    }
  }
}

// An empty name counts as a name that was given: it leads to the same error and not to the menu
// that the tools show without -n. The error is expected on standard output.
TEST_F(ControlTools, ANameNoConnectorHasIsReportedAndNothingRuns) {
  const struct {
    const char* tool;
    std::vector<std::string> args;
  } cases[] = {
      {"yixstart", {"-n", "Nobody"}},
      {"yixstop", {"-n", "Nobody"}},
      {"yixstats", {"-n", "Nobody"}},
      {"yixstart", {"-n", ""}},
      {"yixstop", {"-n", ""}},
      {"yixstats", {"-n", ""}},
      {"yixctrl", {"-n", "", "-a", "Purge"}},
      {"yixctrl", {"-n", "", "-r", "D", "-a", "Stop"}},
  };
  for (const auto& c : cases) {
    const ToolRun run = tool(c.tool, c.args);
    // args[1] is the connector name in every row, so it is enough to tell the rows apart in a
    // failure.
    EXPECT_EQ(run.status, 1) << c.tool << " " << c.args[1];
    EXPECT_EQ(run.out, "Error: Connector configuration not found in Vela directory.\n")
        << c.tool << " " << c.args[1];
  }
  // The prefix belongs to the listed name only for the stop and status
  // tools; the start tool drops it.
  EXPECT_EQ(tool("yixstats", {"-n", "YixConTestCon"}).out,
            "Error: Connector configuration not found in Vela directory.\n");
  // Points the tools at a file that is never created. This has to come after the checks above,
  // which need the directory made by SetUp.
  setenv("PYLDIR", ("file://" + folder_ + "/none.ldif/cn=ctx,dc=none").c_str(), 1);
  const ToolRun none = tool("yixstart", {"-n", "TestCon"});
  EXPECT_EQ(none.status, 1);
  // Only the fixed start and the closing bracket are compared; what the directory itself says in
  // between is left open.
  EXPECT_EQ(none.out.rfind("Error: No Connectors retrieved from Vela directory. [", 0), 0u)
      << none.out;
  EXPECT_EQ(none.out.substr(none.out.size() - 2), "]\n") << none.out;
}

// A configuration the control client cannot take is named with the
// loader's own words on a line of their own.
TEST_F(ControlTools, AConfigurationTheClientCannotTakeIsNamedWithTheLoadersWords) {
  const std::string settings = directory_->settings();
  const size_t file = settings.find(".ldif/") + 5;
  std::string entries = vela_test::fileContents(settings.substr(7, file - 7));
  const std::string commBs = "entry: CommBS=ControlService\n";
  // Without this check, a change in the test data would make the replace below throw instead of
  // failing with a clear message.
  ASSERT_NE(entries.find(commBs), std::string::npos);
  // Keeps the attribute but takes its value away, which is the configuration the first case needs.
  // The changed copy goes into the test's folder and the entry part of the settings is reused, so
  // only the file differs.
  entries.replace(entries.find(commBs), commBs.size(), "entry: CommBS=\n");
  std::ofstream(folder_ + "/valueless.ldif") << entries;
  const std::string valueless = "file://" + folder_ + "/valueless.ldif" + settings.substr(file);
  const struct {
    std::string directory;
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {valueless,
       {"yixstats", "-n", "TestCon"},
       "Failed to load connector object\n"
       "  Invalid Entry Value within expected range on Connectors list.\n"},
      {settings,
       {"yixctrl", "-n", "Nobody", "-r", "D", "-a", "Stop"},
       "Failed to setup connector object\n"
       "  Connector configuration 'YixConNobody' missing in directory\n"},
  };
  for (const auto& c : cases) {
    setenv("PYLDIR", c.directory.c_str(), 1);
    // The first word of a row is the tool and the rest are its options.
    const ToolRun run = tool(c.args[0], {c.args.begin() + 1, c.args.end()});
    EXPECT_EQ(run.status, 1) << c.args[0];
    // The two rows fail at different steps, one while loading the connector and one while setting
    // it up, yet both must come under the same heading.
    EXPECT_EQ(run.out,
              std::string("Error: Problem accessing connector.\n Configuration error: ") + c.said);
  }
}

// A directory that cannot be read is named as such, with what the
// directory said, never as one that lacks the configuration.
TEST_F(ControlTools, ADirectoryThatCannotBeReadIsSaidToBeUnreadWithItsError) {
  // This file exists but holds no valid entry, while none.ldif is missing altogether. The two rows
  // thus cover an unreadable and an absent directory file, which differ only in the last sentence
  // of the output.
  std::ofstream(folder_ + "/damaged.ldif") << "not an entry\n";
  const struct {
    const char* file;
    const char* said;
  } cases[] = {{"/none.ldif", "LDIF Open has failed (Filename not found)."},
               {"/damaged.ldif", "LDIF Open has failed."}};
  for (const auto& c : cases) {
    setenv("PYLDIR", ("file://" + folder_ + c.file + "/cn=ctx,dc=none").c_str(), 1);
    const ToolRun run = tool("yixctrl", {"-n", "TestCon", "-r", "D", "-a", "Pause"});
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_EQ(
        run.out,
        std::string("Error: Problem accessing connector.\n Configuration error: Failed to "
                    "setup connector object\n  Connector configuration 'YixConTestCon' could "
                    "not be looked up: the directory could not be read. Failed connecting "
                    "to Vela directory. Refer to previous Vela error. Unable to get "
                    "Connector Config Names as Connect to LDAP failed. The directory said: ") +
            c.said + "\n");
  }
}

// The start tool copied into a folder of its own, beside a recorder named
// yix and the command file of fixconnectors.
class StartTool : public ControlTools {
 protected:
  // The base SetUp has to run first, since it creates folder_, under which everything here is
  // placed.
  void SetUp() override {
    ControlTools::SetUp();
    bin_ = folder_ + "/bin";
    fs::create_directories(bin_);
    // The link makes ../lib, seen from the copied tool, lead to the build's libraries without
    // copying them.
    fs::create_directory_symlink(std::string(VELA_BINARY_DIR) + "/lib", folder_ + "/lib");
    fs::copy_file(toolPath("yixstart"), bin_ + "/yixstart");
    fs::copy_file(toolPath("olp.sh"), bin_ + "/olp.sh");
    // A recorder writes beside itself, so this one leaves bin_/args and the one for fixconnectors
    // leaves folder_/args. Which of the two files appears tells which way the tool went.
    writeScript(bin_ + "/yix", kRecorder);
  }
  // Runs the copy in bin_, where tool() would run the one in the build folder and so find a
  // different yix beside it.
  ToolRun start(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), bin_ + "/yixstart");
    return runTool(folder_, std::move(args), input);
  }
  std::string bin_;
};

TEST_F(StartTool, RunsTheConnectorProcessBesideItWithTheIdAsItsOneArgument) {
  // The start tool takes the name with or without its prefix, and both forms must reach the
  // process as the bare id.
  for (const char* name : {"TestCon", "YixConTestCon"}) {
    const ToolRun run = start({"-n", name});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Connector to start is....TestCon.\nAbout to start connector.....TestCon.\n");
    // The recorder writes one line per argument, so a single line proves that exactly one was
    // passed.
    EXPECT_EQ(recorded(bin_), "TestCon\n");
  }
  // Chosen from the menu: the entry's name without its prefix.
  fs::remove(bin_ + "/args");
  // The name comes from the tool's input here: "3" picks the third entry of the menu. The args
  // file was removed first, so a match below cannot stem from the loop above.
  const ToolRun chosen = start({}, "3\n");
  EXPECT_EQ(chosen.status, 0) << chosen.out;
  EXPECT_NE(chosen.out.find("Connector to start is....TestCon.\n"), std::string::npos);
  EXPECT_EQ(recorded(bin_), "TestCon\n");
  // Leaving the menu starts nothing.
  fs::remove(bin_ + "/args");
  EXPECT_EQ(start({}, "0\n").status, 1);
  EXPECT_FALSE(fs::exists(bin_ + "/args"));
}

// Any failure of the process becomes status 1, even an exit with 3. The tool adds a line of its
// own only where the process could not speak for itself: when it could not be run or was ended by
// a signal.
TEST_F(StartTool, TheExitStatusFollowsTheConnectorProcessAndAnEndItCannotSayIsSaid) {
  const std::string yix = bin_ + "/yix";
  const struct {
    const char* script;  // the connector process; null: none there
    const char* said;    // the tool's last line after its two of the start
  } cases[] = {
      // The process says itself why it failed.
      {"#!/bin/sh\nexit 3\n", ""},
      {nullptr, "could not be run: No such file or directory.\n"},
      {"#!/bin/sh\nkill -KILL $$\n", "was ended by signal 9 (SIGKILL).\n"},
  };
  for (const auto& c : cases) {
    // Clears the recorder or the previous row's script, so that the row without a script really
    // finds no file there.
    fs::remove(yix);
    if (c.script) writeScript(yix, c.script);
    const ToolRun run = start({"-n", "TestCon"});
    EXPECT_EQ(run.status, 1) << c.said;
    const std::string started =
        "Connector to start is....TestCon.\nAbout to start connector.....TestCon.\n";
    // An empty said means that the two start lines are the whole output. Otherwise the error line
    // follows with the full path of the process, as in "Error: <bin_>/yix was ended by signal 9
    // (SIGKILL)."
    EXPECT_EQ(run.out, started + (*c.said ? "Error: " + yix + " " + c.said : "")) << c.said;
  }
}

// Stands for the connector process: ready once its traps are set, and on
// a stop signal records the signal and its id, then ends normally.
constexpr char kStoppableConnector[] =
    "#!/bin/sh\nhere=$(dirname \"$0\")\n"
    "for s in TERM INT HUP; do trap \"echo $s $1 > $here/args; exit 0\" $s; done\n"
    "echo $$ > \"$here/ready\"\nwhile :; do sleep 1 & wait $!; done\n";

TEST_F(StartTool, AStopSignalToTheToolStopsTheConnectorItStartedAndTheToolEndsWithIt) {
  writeScript(bin_ + "/yix", kStoppableConnector);
  for (const auto& [signal, word] :
       {std::pair{SIGTERM, "TERM"}, {SIGINT, "INT"}, {SIGHUP, "HUP"}}) {
    // A ready file from the round before would satisfy the wait below at once and supply the id of
    // a process that has already ended.
    fs::remove(bin_ + "/ready");
    fs::remove(bin_ + "/args");
    vela_test::PeerProcesses peers(folder_);
    const pid_t tool = peers.start("start", {bin_ + "/yixstart", "-n", "TestCon"});
    std::string connector;
    // The script writes its process id to ready only after setting its traps, so a signal sent
    // after this wait cannot meet a connector that does not yet handle it. The id is kept for the
    // cleanup further down.
    ASSERT_TRUE(vela_test::within(std::chrono::seconds(30), [&] {
      connector = vela_test::fileContents(bin_ + "/ready");
      return !connector.empty();
    })) << peers.output("start");
    // Goes to the tool's process alone and not to its group, so whatever the connector records
    // must have been passed on by the tool.
    kill(tool, signal);
    int status = 0;
    const bool ended = peers.finishWithin(tool, std::chrono::seconds(30), status);
    // Never left behind, whatever the tool did.
    const pid_t left = static_cast<pid_t>(std::stol(connector));
    // Signal 0 sends nothing and only tests whether the process exists. The cleanup stands before
    // the ASSERT because a failed ASSERT leaves the test at once.
    if (kill(left, 0) == 0) kill(left, SIGKILL);
    ASSERT_TRUE(ended) << word;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << word << " " << status;
    // The script records the trapped signal and its first argument, for example "TERM TestCon",
    // which shows that the same signal arrived and not merely some stop.
    EXPECT_EQ(recorded(bin_), std::string(word) + " TestCon\n");
  }
}

TEST_F(StartTool, AFixConnectorStartsThroughItsCommandFileWithTheIdUninterpreted) {
  const ToolRun fix = start({"-n", "Fix"});
  EXPECT_EQ(fix.status, 0) << fix.err;
  // Read from folder_, where the command file's recorder writes, and not from bin_ as for other
  // connectors. The action comes first, then the id.
  EXPECT_EQ(recorded(folder_), "start\nFix\n");
  // A shell that interpreted this id would split it at the semicolon and run a second command. The
  // recorder must see it whole, on one line.
  const ToolRun odd = start({"-n", "Odd; id"});
  EXPECT_EQ(odd.status, 0) << odd.out << odd.err;
  EXPECT_EQ(odd.out, "Connector to start is....Odd; id.\nAbout to start connector.....Odd; id.\n");
  EXPECT_EQ(recorded(folder_), "start\nOdd; id\n");
  // Neither of the two starts may have run the yix process as well.
  EXPECT_FALSE(fs::exists(bin_ + "/args"));
}

// The client name is always handed on in these rows: the one given with -c, or ClientGroup1 if
// there was none.
TEST_F(ControlTools, StopAndStatusOfAFixConnectorGoThroughTheirCommandFiles) {
  const struct {
    const char* tool;
    std::vector<std::string> args;
    const char* input;
    const char* expected;
  } cases[] = {
      {"yixstop", {"-n", "Fix", "-c", "Ops"}, "", "stop\nFix\n-c\nOps\n"},
      {"yixstats", {"-n", "Fix"}, "", "status\nFix\n-c\nClientGroup1\n"},
      // From the menu the entry's whole name is passed.
      {"yixstop", {}, "1\n", "stop\nYixConFix\n-c\nClientGroup1\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = tool(c.tool, c.args, c.input);
    EXPECT_EQ(run.status, 0) << c.tool << run.out << run.err;
    EXPECT_EQ(recorded(folder_), c.expected) << c.tool;
  }
  // Set only after the loop, whose runs need the recorder to succeed. The command file's 4 comes
  // back from the tool as 1.
  setenv("RECORDER_EXIT", "4", 1);
  EXPECT_EQ(tool("yixstop", {"-n", "Fix"}).status, 1);
}

// argv of a command line after the program's name.
struct Arguments {
  // The pointers lead into words_, so they are taken only after the insert, which may move the
  // strings, and words_ must not change afterwards. Do not copy an Arguments: the copy's pointers
  // would still lead into the original's words.
  explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {
    words_.insert(words_.begin(), "tool");
    for (std::string& word : words_) pointers_.push_back(word.data());
    // As in a real argv, a null pointer follows the last word; count() does not include it.
    pointers_.push_back(nullptr);
  }
  int count() const { return static_cast<int>(words_.size()); }
  char** vector() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

TEST(ControlCommandLine, ActionWordsAreCheckedAgainstTheNamesGiven) {
  const struct {
    std::vector<std::string> args;
    int result;
    // No row expects 7 as an action's code, so a 7 afterwards means that the reader left the
    // variable alone, either because no action was given or because it refused the line.
    int code;  // starts as 7
    const char* printed;
  } cases[] = {
      {{"-n", "A", "-r", "D", "-p", "P", "-a", "pause"}, 1, 18, ""},
      {{"-r", "D", "-v", "S", "-n", "A", "-a", "Continue"}, 1, 19, ""},
      {{"-n", "A", "-r", "D", "-t", "C", "-a", "START"}, 1, 16, ""},
      {{"-n", "A", "-r", "D", "-a", "Stop"}, 1, 12, ""},
      {{"-n", "A", "-r", "D", "-a", "start"}, 1, 15, ""},
      {{"-n", "A", "-a", "purge"}, 1, 20, ""},
      {{"-n", "A"}, 1, 7, ""},
      {{"-n", "A", "-a", "start"}, 0, 7, "Invalid action specified for Connector.\n"},
      {{"-n", "A", "-r", "D", "-a", "Purge"},
       0,
       7,
       "Invalid action specified for Dispatcher: Purge\n"},
      {{"-n", "A", "-r", "D", "-v", "S", "-a", "Jump"}, 0, 7, "Invalid action specified: Jump\n"},
      {{"-n", "A", "-p", "P", "-a", "Pause"},
       0,
       7,
       "Cannot specify Connector, and Server/Plug-in/Client without a Dispatcher.\n"},
      {{"-n", "A", "-p", "P"},
       0,
       7,
       "Cannot specify Connector, and Server/Plug-in/Client without a Dispatcher.\n"},
      {{"-r", "D", "-a", "Pause"}, 0, 7, "Actions require a Connector Name.\n"},
  };
  // The same word gives a different code depending on the names beside it: start is 15 for a
  // dispatcher and 16 for a component, and is refused for a connector alone. Purge is the reverse,
  // valid only for the connector. Upper and lower case make no difference.
  for (const auto& c : cases) {
    Arguments args(c.args);
    const char *client = nullptr, *connector = nullptr, *dispatcher = nullptr, *component = nullptr;
    int32_t wait = 0;
    int code = 7;
    // These refusals are printed on standard output, unlike those of a bad wait, which the tests
    // further down read from standard error.
    testing::internal::CaptureStdout();
    const int result = yixGetCtrlParms(args.count(), args.vector(), &client, &connector,
                                       &dispatcher, &component, &wait, &code);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.args.back();
    EXPECT_EQ(result, c.result) << c.args.back();
    EXPECT_EQ(code, c.code) << c.args.back();
    // No row gives -c or -w, so the defaults must be filled in even when the reader refuses the
    // line.
    EXPECT_STREQ(client, "ClientGroup1");
    EXPECT_EQ(wait, 10000);
  }
}

// Server, client and plug-in names share one result, so -t T replaces the S given by -v before it.
// In the same way -W 250 replaces -w 30, as the case of an option letter does not matter.
TEST(ControlCommandLine, NamesPointIntoTheArgumentsAndTheLastRepeatWins) {
  Arguments args(
      {"-c", "Ops", "-n", "A", "-r", "D", "-v", "S", "-t", "T", "-w", "30", "-W", "250"});
  const char *client = nullptr, *connector = nullptr, *dispatcher = nullptr, *component = nullptr;
  int32_t wait = 0;
  int code = 0;
  EXPECT_EQ(yixGetCtrlParms(args.count(), args.vector(), &client, &connector, &dispatcher,
                            &component, &wait, &code),
            1);
  // Compares addresses, not text: index 2 is "Ops", after the program's name and -c. The results
  // are not copies, so they last only as long as the argument strings.
  EXPECT_EQ(client, args.vector()[2]);
  EXPECT_STREQ(connector, "A");
  EXPECT_STREQ(dispatcher, "D");
  EXPECT_STREQ(component, "T");
  EXPECT_EQ(wait, 250);
}

TEST(StopAndStatusCommandLines, ReadTheSameOptions) {
  using Reader = int (*)(int, char**, const char**, const char**, int32_t*);
  for (Reader read : {Reader{yixGetStopParms}, Reader{yixGetStatParms}}) {
    Arguments defaults({});
    const char* client = nullptr;
    // Starts as a non-null value to prove that the reader itself sets it to null when no name is
    // given.
    const char* connector = "x";
    int32_t wait = 0;
    EXPECT_EQ(read(defaults.count(), defaults.vector(), &client, &connector, &wait), 1);
    EXPECT_STREQ(client, "ClientGroup1");
    EXPECT_EQ(connector, nullptr);
    EXPECT_EQ(wait, 10000);
    Arguments given({"-C", "Ops", "-N", "TestCon", "-w", "30", "-w", "-5"});
    testing::internal::CaptureStderr();
    // A wait that looks like an option is a parse error: usage, result 0.
    EXPECT_EQ(read(given.count(), given.vector(), &client, &connector, &wait), 0);
    // The shortened text matches the usage of both yixstop and yixstats, so one check serves both
    // readers.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Usage: yixst"), std::string::npos);
    // The same two spellings of the option in one line: the later one wins, so the result is 12
    // and not 30.
    Arguments waits({"-c", "Ops", "-n", "TestCon", "-W", "30", "-w", "12"});
    EXPECT_EQ(read(waits.count(), waits.vector(), &client, &connector, &wait), 1);
    EXPECT_STREQ(client, "Ops");
    EXPECT_STREQ(connector, "TestCon");
    EXPECT_EQ(wait, 12);
  }
}

// Every tool reads -w the same way: a number of milliseconds that fits the
// wait, or a refusal that names the text.
struct WaitCase {
  const char* text;
  // Any negative value can mark a refusal, because accepted waits start at 0.
  int32_t wait;  // -1: refused
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WaitCase. Without it a failing case would be shown as raw bytes instead of its text.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class WaitOptions : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitOptions, AreANumberInRangeOrRefused) {
  const WaitCase& c = GetParam();
  using Reader = int (*)(int, char**, const char**, const char**, int32_t*);
  for (Reader read : {Reader{yixGetStopParms}, Reader{yixGetStatParms}}) {
    Arguments args({"-n", "TestCon", "-w", c.text});
    const char* client = nullptr;
    const char* connector = nullptr;
    // A value that no case expects, so an accepted wait must really have been stored by the
    // reader.
    int32_t wait = -7;
    testing::internal::CaptureStderr();
    const int result = read(args.count(), args.vector(), &client, &connector, &wait);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.wait < 0) {
      EXPECT_EQ(result, 0) << c.text;
      // Compares the whole output, so for these two readers nothing, not even the usage, may
      // follow the refusal.
      EXPECT_EQ(err, std::string("Error: The wait '") + c.text +
                         "' is not a number of milliseconds from 0 to 2147483647.\n");
    } else {
      EXPECT_EQ(result, 1) << c.text;
      EXPECT_EQ(wait, c.wait) << c.text;
      EXPECT_EQ(err, "");
    }
  }
  // The rest of the line is a valid dispatcher action, so a result of 0 can only come from the
  // wait.
  Arguments args({"-n", "TestCon", "-r", "D", "-a", "Pause", "-w", c.text});
  const char *client = nullptr, *connector = nullptr, *dispatcher = nullptr, *component = nullptr;
  int32_t wait = -7;
  int code = 0;
  testing::internal::CaptureStderr();
  const int result = yixGetCtrlParms(args.count(), args.vector(), &client, &connector, &dispatcher,
                                     &component, &wait, &code);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, c.wait < 0 ? 0 : 1) << c.text;
  if (c.wait >= 0) {
    EXPECT_EQ(wait, c.wait) << c.text;
  }
  // Both sides are truth values: the message must appear for refused texts and must be absent for
  // accepted ones.
  EXPECT_EQ(err.find("Error: The wait '") != std::string::npos, c.wait < 0) << err;
}

// 2147483647 is the largest value an int32_t holds, and the next number is already refused.
// "12abc" and "250ms" would pass a reader that stops at the first character that is no digit, and
// strtol would take " 5" and "+5", so these rows demand digits from start to end.
INSTANTIATE_TEST_SUITE_P(Texts, WaitOptions,
                         testing::Values(WaitCase{"0", 0}, WaitCase{"30", 30},
                                         WaitCase{"2147483647", 2147483647},
                                         WaitCase{"2147483648", -1}, WaitCase{"99999999999", -1},
                                         WaitCase{"abc", -1}, WaitCase{"12abc", -1},
                                         WaitCase{"250ms", -1}, WaitCase{"", -1},
                                         WaitCase{" 5", -1}, WaitCase{"+5", -1}));

// Makes CheckStatus callable from the tests, so an answer can be handed over directly instead of
// coming through a connection. The constructor calls zemInitialize itself, since no connection is
// set up here.
class Probe : public ClientConnector {
 public:
  using ClientConnector::CheckStatus;
  explicit Probe(const char* name) : ClientConnector(name) {
    const ZEMINITOPT init{ZEMINITOPT_SIGNATURE, 1, ZEMINITOPT_STANDALONE};
    zemInitialize(&init, nullptr);
  }
};

// The report can only be written to a FILE, so it goes to a temporary one that vanishes when
// closed. The position after printing is its length; the text is cut to what fread actually
// delivered.
std::string printedReport(const ClientConnector& client) {
  std::FILE* file = std::tmpfile();
  yixPrintStatusReport(file, client);
  std::string text(static_cast<size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  return text;
}

TEST_F(ControlTools, TheStatusReportListsWhatTheAnswerHeld) {
  Probe client("TestCon");
  // S1 and S2 carry different counts, so a mix-up would show. The server with an empty name and S4
  // after it must both be missing from the report.
  const std::string answer = element(
      "Connector_Status",
      element("Name", "YixConTestCon") + element("State", "Run") + element("Node", "hostA") +
          element("Error_Text", "all well") + element("Type", "files") +
          element(
              "Dispatcher",
              element("Name", "D") + element("State", "Failed") + element("Error_Text", "") +
                  component("Server", "S1", "Run", 4, 2) + component("Server", "S2", "Stop", 5, 2) +
                  component("Server", "", "Run", 6, 2) + component("Server", "S4", "Run", 7, 2) +
                  component("PlugIn", "P1", "Suspend", 3, 2)));
  PYLMSG message = yix_test::messageOf(answer);
  ASSERT_TRUE(client.CheckStatus(&message, "YixConTestCon")) << client.GetStatusErrorText();
  yixDispatcherConfig* dispatcher = nullptr;
  ASSERT_TRUE(client.getConfig()->getDispatcherConfig(0, &dispatcher));
  yixSynchronizerConfig* plugIn = nullptr;
  ASSERT_TRUE(dispatcher->getSynchronizerConfig(0, &plugIn));
  // The answer gave Suspend; 9 replaces it with a state that has no word, which the report must
  // print as an empty field. The change shows up there because the pointers obtained above lead
  // into the client's own configuration.
  plugIn->SetState(static_cast<yixState>(9));
  EXPECT_EQ(printedReport(client),
            "Connector\n---------\n"
            "Name           : TestCon\n"
            "State          : Running\n"
            "Type           : files\n"
            "Node           : hostA\n"
            "StatusText     : all well\n"
            "\nDispatcher 1 \n-------------\n"
            "Name           : D\n"
            "State          : Failed\n"
            "StatusText     : \n"
            "\nServer 1\n--------\nName           : S1\nState          : Running\n"
            "Msgs Inserted  : 4\nMsgs Diverted  : 2\nStatus Text    : ok\n"
            "\nServer 2\n--------\nName           : S2\nState          : Stopped\n"
            "Msgs Inserted  : 5\nMsgs Diverted  : 2\nStatus Text    : ok\n"
            "\nNo Clients\n"
            "\nPlug-in 1\n--------\nName           : P1\nState          : \n"
            "Msgs Accepted  : 3\nMsgs Rejected  : 2\nStatus Text    : ok\n"
            "------------------------------------------------------------\n");
}

// A connector that left its components out of its answer to fit the
// reader still has them: the report says so rather than that there are
// none, which it says of a dispatcher the answer gave as empty.
TEST_F(ControlTools, TheStatusReportSaysWhenTheAnswerLeftTheComponentsOut) {
  const std::string none = "\nNo Servers\n\nNo Clients\n\nNo PlugIn's\n";
  const std::string leftOut = "\nComponents left out: the status does not fit one answer\n";
  // The marker counts only at the start of the connector's error text. In the second row sizeof
  // includes the closing null, so minus 2 leaves out the marker's last character, and it must
  // still be recognised. In the last row it stands in the middle of the text and has no effect.
  const struct {
    std::string text;
    std::string components;
  } cases[] = {{std::string(kComponentsLeftOut) + "all well", leftOut},
               {std::string(kComponentsLeftOut, sizeof kComponentsLeftOut - 2), leftOut},
               {"all well", none},
               {std::string("all well ") + kComponentsLeftOut + "too", none}};
  for (const auto& c : cases) {
    // The checks below do not name the row themselves; this adds its text to their failure
    // messages.
    SCOPED_TRACE(c.text);
    Probe client("TestCon");
    std::string dispatchers, expected;
    // Two dispatchers, because the marker stands once in the connector's text but must show under
    // each of them.
    for (const char* name : {"D1", "D2"}) {
      dispatchers += element("Dispatcher", element("Name", name) + element("State", "Run") +
                                               element("Error_Text", ""));
      // The second character of the name gives the expected number: "D2" is printed as "Dispatcher
      // 2".
      expected += std::string("\nDispatcher ") + (name[1] == '1' ? "1" : "2") +
                  " \n-------------\nName           : " + name +
                  "\nState          : Running\nStatusText     : \n" + c.components +
                  "------------------------------------------------------------\n";
    }
    const std::string answer =
        element("Connector_Status", element("Name", "YixConTestCon") + element("State", "Run") +
                                        element("Node", "hostA") + element("Error_Text", c.text) +
                                        element("Type", "files") + dispatchers);
    PYLMSG message = yix_test::messageOf(answer);
    ASSERT_TRUE(client.CheckStatus(&message, "YixConTestCon")) << client.GetStatusErrorText();
    // The status text is expected complete, marker included, as the report does not strip it.
    EXPECT_EQ(printedReport(client),
              "Connector\n---------\nName           : TestCon\nState          : Running\n"
              "Type           : files\nNode           : hostA\nStatusText     : " +
                  c.text + "\n" + expected);
  }
}

// Opens ReadRequest to the tests, so a request can be interpreted without having been received.
class ServerProbe : public ServerConnector {
 public:
  using ServerConnector::ReadRequest;
  using ServerConnector::ServerConnector;
};

TEST_F(ControlTools, AComponentNamedByAServerAndAClientIsTheServers) {
  ConfigurationData list;
  list.LoadandGetNumConnectorConfigs(true);
  // The test owns the object that SetUp returns. It is declared before the server, so it is
  // destroyed after it, and the configuration taken from it stays valid for as long as the server
  // uses it.
  std::unique_ptr<ExtConfigurationData> loaded(list.SetUp("YixConShared"));
  urdConnectorConfig* config = nullptr;
  // Each step depends on the one before, and the chain stops at the first failure, so a null
  // pointer is never used.
  ASSERT_TRUE(loaded && loaded->Load(false) && loaded->GetConnectorData(&config));
  ServerProbe server(config);
  ASSERT_TRUE(server.ControlInitialize(0));
  const std::pair<const char*, int32_t> cases[] = {{"START_COMPONENT", 60},
                                                   {"STOP_COMPONENT", 61},
                                                   {"PAUSE_COMPONENT", 62},
                                                   {"CONTINUE_COMPONENT", 63}};
  for (const auto& [word, code] : cases) {
    // The request narrows down level by level: the connector's action refers to the dispatcher,
    // the dispatcher's to the component, and only the innermost carries the actual word. SC is the
    // name that a server and a client share; the expected codes 60 to 63 are those for a server.
    const std::string request = element(
        "YIXC_Control_Request",
        element("Name", "YixConShared") + element("Action", "DISPATCHER_CONTROL") +
            element("Dispatcher",
                    element("Name", "DS") + element("Action", "COMPONENT_CONTROL") +
                        element("Component", element("Name", "SC") + element("Action", word))));
    // Puts the request where a received one would be, since no connection delivers any here.
    server.GetMessage()->message = yix_test::messageOf(request);
    server.ReadRequest();
    // Put back right after reading, so that neither the next round nor the server's end finds the
    // test's message still in place.
    server.GetMessage()->message = yixDefaultMessage();
    // The action is filled in although the acknowledgement fails, so the code can be checked even
    // with the error expected below.
    EXPECT_EQ(server.getAction()->actionCode, code) << word;
    // Without a messaging connection the acknowledgement cannot go out.
    EXPECT_EQ(server.GetErrorCode(), YIXC_CONFIGURATION_ERROR) << word;
  }
}

}  // namespace
