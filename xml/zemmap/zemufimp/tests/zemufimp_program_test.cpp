// zemufimp run as a process: a user function library built by the tests is
// imported by its file into a namespace, and a stored map then calls its
// function through the conversion engine (zemtest converting a record);
// failing libraries (the others imported, the run failed), duplicates,
// existing entries, the command line, and the trace notes of the run and of
// each library.
#include <gtest/gtest.h>

#include "test_repository.h"
#include "trace_file.h"

namespace {

using ztest::Outcome;

// Libraries are named by their full path under this folder, except in the trace tests, which pass
// bare names.
const std::string kPlugins = VELA_PLUGIN_DIR;

// The verbose report of a library the load refused with one error.
std::string libraryFailed(const std::string& file, const std::string& name,
                          const std::string& error) {
  // The report is matched to the character, including the space before the line break after the
  // file name. It fits only errors about the library as a whole; a refusing entry function is
  // reported with "Error in the function" and is spelled out in the tests.
  return "\nLoading of the user function library:\n  " + file +
         " \n  FAILED.\n  Errors:\n    Error in the function library '" + name + "': " + error +
         "\n";
}

// The end of a run in which some libraries failed: its error, then the
// totals with error.
std::string failedRun(int failed, int libraries) {
  // Stops before the entry counts, which differ per run, so tests append them: failedRun(3, 4) + "
  // 3 entries added\n".
  return "ERROR: " + std::to_string(failed) + " of " + std::to_string(libraries) +
         " user function libraries could not be loaded.\n\nImport has finished with error\n";
}

// The runs of a test share one store.ldif and context, so what one import stores is met by the
// next import and by the map call.
class ZemufimpProgramTest : public ztest::RepositoryTest {
 protected:
  // The connection options go in front of the test's own, so even the runs for help or a missing
  // library carry them. The step counter gives each run a path of its own, and further settings
  // come after those of the environment.
  Outcome zemufimp(std::vector<std::string> args, const std::vector<std::string>& more = {}) {
    args.insert(args.begin(), {"-ldif", path("store.ldif"), "-ctx", ztest::kContext});
    std::vector<std::string> settings = env();
    settings.insert(settings.end(), more.begin(), more.end());
    return ztest::run(ztest::tool("zemufimp"), args, settings,
                      path("ufimp" + std::to_string(++step)));
  }
  // The record converted by the map that calls the library's function.
  Outcome shout() {
    // The tests that call the map see only the first field in the result: "AB12" comes back as
    // "AB12!".
    write("rec.dat", "AB12Joe     ");
    return zemtest({"-q", "-i", path("rec.dat"), "-f", "REC", "-m", "shout", "-od"});
  }
};

TEST_F(ZemufimpProgramTest, AnImportedLibraryIsCalledByAMapThroughTheEngine) {
  // Before the import the map cannot be compiled: no library declares the
  // function.
  EXPECT_EQ(shout().code, 2);
  // The namespace zt is there already, since the map's namespace test depends on it: the run
  // warns, counts it as one skipped entry and goes on. The library file libufltest.so is stored
  // under the name ufltest, without prefix and extension.
  const Outcome imported = zemufimp({"-ns", "zt", kPlugins + "/libufltest.so"});
  ASSERT_EQ(imported.code, 0) << imported.out << imported.err;
  EXPECT_EQ(imported.out,
            "\n\nLoading...\n\nImporting...\n\n"
            "WARNING: (namespace: zt) already exists.\n"
            "func library added       zt:ufltest\n"
            "\nImport has finished successfully\n"
            "     1 entries skipped\n     1 entries added\n");
  // The same call failed with code 2 above; only the import lies between the two, so the import is
  // what made the function known.
  const Outcome called = shout();
  EXPECT_EQ(called.code, 0) << called.err;
  EXPECT_EQ(called.out, "AB12!\n");
}

// Three of the four libraries fail, each in another way, and the good one stands between them, so
// a run that stopped at the first failure would not store it.
TEST_F(ZemufimpProgramTest, AFailingLibraryIsLeftOutAndTheOthersImported) {
  const std::string refusing = kPlugins + "/libufltest_refuse.so";
  const std::string data = kPlugins + "/libufltest_dataentry.so";
  const Outcome verbose =
      zemufimp({"-ns", "a.b", refusing, data, kPlugins + "/libufltest_b.so", path("nolib.so")});
  EXPECT_EQ(verbose.code, 1) << verbose.out;
  // The three entries are the namespaces a and a.b and the one library that loaded; namespaces
  // count as entries too.
  EXPECT_NE(verbose.out.find(failedRun(3, 4) + "     3 entries added\n"), std::string::npos)
      << verbose.out;
  EXPECT_NE(verbose.out.find("\nLoading of the user function library:\n  " + refusing +
                             " \n  FAILED.\n  Errors:\n    Error in the function "
                             "'ufltest_refuse': Entry function returned FALSE.. User message: "),
            std::string::npos)
      << verbose.out;
  // This library does export the entry name, but as data, so finding the symbol is not enough for
  // the load to go on.
  EXPECT_NE(
      verbose.out.find(libraryFailed(data, "ufltest_dataentry",
                                     "The entry function 'zemFunLibEntry' is not a function.")),
      std::string::npos)
      << verbose.out;
  // Only the start of the report is compared here; the reason that follows for a missing file is
  // not pinned down.
  EXPECT_NE(verbose.out.find("\nLoading of the user function library:\n  " + path("nolib.so") +
                             " \n  FAILED."),
            std::string::npos);
  // The parent namespace has to be added before its child, and both before the library that lives
  // in a.b.
  EXPECT_NE(verbose.out.find("namespace added          a\nnamespace added          a.b\n"
                             "func library added       a.b:ufltest_b\n"),
            std::string::npos)
      << verbose.out;
  // The library that loaded was stored, though the run failed.
  const Outcome again = zemufimp({"-ns", "a.b", kPlugins + "/libufltest_b.so"});
  // Without the overwrite switch an entry that exists makes the run fail, which here serves as
  // proof that the first run stored it.
  EXPECT_EQ(again.code, 1) << again.out;
  EXPECT_NE(again.out.find("(func library: a.b:ufltest_b) already exists."), std::string::npos)
      << again.out;
  // Quiet output still names the failed library but drops its list of errors. The namespace c is
  // added although no library is left to put into it, hence one entry.
  const Outcome quiet = zemufimp({"-q", "-ns", "c", refusing});
  EXPECT_EQ(quiet.code, 1);
  EXPECT_EQ(quiet.out, "\n\nLoading...\n\nLoading of the user function library:\n  " + refusing +
                           " \n  FAILED.\nImporting...\n\n\n" + failedRun(1, 1) +
                           "     1 entries added\n");
}

// Each way a library fails to load fails the run, which says so; a library
// missing, one without the entry function, one whose entry function refuses
// and one whose entry function throws.
TEST_F(ZemufimpProgramTest, ALibraryThatDoesNotLoadFailsTheRun) {
  // A library of the build's own, which has no entry function.
  const std::string noEntry = kPlugins + "/../../lib/libvobutil.so";
  // For the missing file the expected error is just its own path, while the other cases expect a
  // fixed text of the import.
  const struct {
    std::string library;
    std::string error;
  } cases[] = {
      {path("nolib.so"), path("nolib.so")},
      {noEntry, "The entry function 'zemFunLibEntry' was not found."},
      {kPlugins + "/libufltest_refuse.so", "Entry function returned FALSE."},
      {kPlugins + "/libufltest_throw_entry.so", "Entry function threw an exception"},
  };
  for (const auto& c : cases) {
    // No namespace is given, so with the only library failed there is nothing to add and the count
    // is 0.
    const Outcome run = zemufimp({c.library});
    EXPECT_EQ(run.code, 1) << c.library << "\n" << run.out;
    EXPECT_NE(run.out.find(" \n  FAILED.\n  Errors:\n    "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.error), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(failedRun(1, 1) + "     0 entries added\n"), std::string::npos)
        << run.out;
    // Guards against a run that reports the failure and then still ends with the message of
    // success.
    EXPECT_EQ(run.out.find("successfully"), std::string::npos) << run.out;
  }
}

// C++ library code that throws is reported like a failing library or
// function; the process goes on.
TEST_F(ZemufimpProgramTest, ExceptionsOutOfALibraryAreReported) {
  // The exception leaves the entry function during the load, so the import itself reports it, with
  // the text of the exception at the end of the error.
  const std::string entry = kPlugins + "/libufltest_throw_entry.so";
  const Outcome refused = zemufimp({"-ns", "zt", entry});
  ASSERT_EQ(refused.code, 1) << refused.out << refused.err;
  EXPECT_NE(refused.out.find(libraryFailed(entry, "ufltest_throw_entry",
                                           "Entry function threw an exception: no table today.")),
            std::string::npos)
      << refused.out;

  // The nearer namespace's library answers: the root's first, then zt's.
  const struct {
    // These libraries load without trouble and throw only when the map runs, so their import
    // succeeds and the conversion fails. The second one throws from its initialization function,
    // before its own function is called.
    std::vector<std::string> where;
    const char* library;
    const char* text;
  } calls[] = {
      {{}, "ufltest_throw_eval", "User-defined function threw an exception of unknown type."},
      {{"-ns", "zt"},
       "ufltest_throw_init",
       "Initialization function of 'ufltest_throw_init' library threw an exception: not ready."},
  };
  // The order matters: the library in zt hides the one at the root, so the root's has to be called
  // before zt's is imported.
  for (const auto& c : calls) {
    std::vector<std::string> args = c.where;
    args.push_back(kPlugins + "/lib" + c.library + ".so");
    const Outcome imported = zemufimp(args);
    ASSERT_EQ(imported.code, 0) << imported.out;
    const Outcome called = shout();
    // Code 2 alone would also come from a map that does not compile, so the text of the error is
    // checked as well. An ordinary exit code shows that the exception did not end the process.
    EXPECT_EQ(called.code, 2) << called.out << called.err;
    EXPECT_NE(called.err.find(c.text), std::string::npos) << called.err;
  }
}

// At the root there is no namespace to add either, so nothing is left to write and the import step
// is not announced. Compare the quiet run into the namespace c, which does print "Importing...".
TEST_F(ZemufimpProgramTest, OnlyFailedLibrariesAtTheRootImportNothing) {
  const Outcome nothing = zemufimp({"-q", path("nolib.so")});
  EXPECT_EQ(nothing.code, 1) << nothing.out;
  // A search backwards from position 0 can match only at the start, so this checks that the output
  // begins with the text.
  EXPECT_EQ(nothing.out.rfind("\n\nLoading...\n\nLoading of the user function library:\n  " +
                                  path("nolib.so") + " \n  FAILED.",
                              0),
            0u)
      << nothing.out;
  EXPECT_EQ(nothing.out.find("Importing..."), std::string::npos) << nothing.out;
  EXPECT_NE(nothing.out.find(failedRun(1, 1)), std::string::npos) << nothing.out;
}

// The cases share one store and build on each other. The duplicate run must store nothing, or the
// first import after it would meet an existing entry; that first import then supplies the entry
// for the two cases that follow.
TEST_F(ZemufimpProgramTest, DuplicatesExistingEntriesAndTheCommandLine) {
  const std::string library = kPlugins + "/libufltest.so";
  // Gives the last case a file that exists, so that its name is what gets refused: after the usual
  // stripping a dot would remain in it.
  std::filesystem::copy_file(library, path("libufltest.so.1"));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string text;  // in standard output
  } cases[] = {
      {"duplicate",
       {library, library},
       1,
       "ERROR: The user function library with name \":ufltest\" is already in the list for "
       "importing.\n"},
      {"first import", {library}, 0, "func library added       ufltest\n"},
      {"existing entry", {library}, 1, "(func library: ufltest) already exists."},
      {"overwrite", {"-o", library}, 0, "func library replaced    ufltest\n"},
      {"no library", {}, 1, "ERROR: There is no any file on command line."},
      {"unknown switch", {"-x", library}, 1, "ERROR: Unknown option '-x'"},
      {"switch twice", {"-o", "-o", library}, 1, "Usage: zemufimp [connection]"},
      {"help", {"-?"}, 0, "Usage: zemufimp [connection] [options] function_library_list \n"},
      {"wildcard matching nothing", {path("none*.so")}, 1, "WARNING: file name not matched: "},
      {"dot left in the name",
       {path("libufltest.so.1")},
       1,
       "The name of the user function library \"" + path("libufltest.so.1") +
           "\" holds a \".\".\n"},
  };
  // The texts are searched for rather than compared whole, so each case pins down only the line it
  // is about.
  for (const Case& c : cases) {
    const Outcome result = zemufimp(c.args);
    EXPECT_EQ(result.code, c.code) << c.what << "\n" << result.out;
    EXPECT_NE(result.out.find(c.text), std::string::npos) << c.what << "\n" << result.out;
  }
}

TEST_F(ZemufimpProgramTest, TheRunAndEachLibraryLeaveTraceNotes) {
  // The notes of the tool, its importer and the framework steps it runs.
  const std::string flow =
      "SAQ_RAS1=zemufimp=FLOW func_lib_importer=FLOW tool_run=FLOW cmd_interpreters=FLOW";
  // Every run that gets as far as loading leaves these notes, after those of its switches and
  // before those of its libraries.
  const ztest::TraceLines start = {
      "parse: Flow - Parsing the command line done.", "connect: Flow - Connecting...",
      "connect: Flow - Connecting done", "import: Flow - Importing..."};
  // A library leaves two notes, one before the load and one with its result. The line breaks
  // belong to the notes, so each is compared as a single entry.
  auto library = [](const std::string& name, const char* end) {
    return ztest::TraceLines{"go: Flow - \nUser function library:\n  " + name + "\n  Loading...",
                             std::string("go: Flow - ") + end};
  };
  auto run = [&](std::initializer_list<ztest::TraceLines> parts) {
    ztest::TraceLines lines;
    for (const ztest::TraceLines& part : parts) lines.insert(lines.end(), part.begin(), part.end());
    return lines;
  };
  // Expected only of a run that succeeds; one with a failed library ends before this note is
  // written.
  const ztest::TraceLines done = {"import: Flow - Importing done"};
  // In the duplicate case the second library has its opening note but no result, since the run
  // ends between the two.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string setting;
    int code;
    ztest::TraceLines notes;  // the "Flow - " lines, in order
  } cases[] = {
      {"overwrite and verbose, one library loaded and one failed",
       {"-o", "-v", "-ns", "zt", "ufltest", "nolib"},
       flow,
       1,
       run({{"interpret: Flow - Read 'overwrite' switch",
             "interpret: Flow - Read 'verbose' switch"},
            start,
            library("ufltest", "\n  Loaded."),
            library("nolib", "\n  Failed.")})},
      {"quiet",
       {"-q", "ufltest_b"},
       flow,
       0,
       run({{"interpret: Flow - Read 'q verbose' switch"},
            start,
            library("ufltest_b", "\n  Loaded."),
            done})},
      {"a duplicate ends the run while loading",
       {"ufltest", "ufltest"},
       flow,
       1,
       run({start,
            library("ufltest", "\n  Loaded."),
            {"go: Flow - \nUser function library:\n  ufltest\n  Loading..."}})},
      {"errors only", {"-o", "ufltest"}, "SAQ_RAS1=ERROR", 0, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case writes a trace file of its own, so notes of an earlier run cannot slip into the
    // comparison.
    const std::string trace = path("trace" + std::to_string(++n) + ".log");
    const Outcome result = zemufimp(c.args, {c.setting, "SAQ_RAS1_FILE=" + trace});
    EXPECT_EQ(result.code, c.code) << c.what << "\n" << result.out;
    ztest::TraceLines notes;
    for (const std::string& line : ztest::traceLines(trace))
      if (line.find(": Flow - ") != std::string::npos) notes.push_back(line);
    // Compares the whole list, so a missing, additional or misplaced flow note fails the case.
    // With tracing set to errors the list has to be empty.
    EXPECT_EQ(notes, c.notes) << c.what;
  }
}

TEST_F(ZemufimpProgramTest, ThePasswordNeverReachesTheTrace) {
  const std::string trace = path("trace.log");
  // The exit code is not looked at, since only the trace counts here. Everything is traced, to
  // give the password every chance to show up.
  zemufimp({"-D", "someone", "-w", "s3cret-word", "ufltest"},
           {"SAQ_RAS1=ALL", "SAQ_RAS1_FILE=" + trace});
  const std::string text = ztest::fileText(trace);
  // The note with the arguments must be there first; in an empty trace the check for the password
  // would pass without proving anything.
  EXPECT_NE(text.find("main: Args - "), std::string::npos) << "the run was traced";
  EXPECT_EQ(text.find("s3cret-word"), std::string::npos) << text;
}

}  // namespace
