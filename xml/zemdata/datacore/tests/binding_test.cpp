// The binding runs once per process, so every case runs in a new process
// of this program (a death test that must end with exit code 0) after
// naming the only folders the loader may search.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "assignments/tests/assign_fakes.h"
#include "oslayer/testing_hooks.h"
#include "saq/ras1.h"
#include "vobutil/error.h"
#include "zemdata/data_core.h"
#include "zemdata/field_path.h"
#include "zemdata/variable.h"
#include "zemdata/xml_assignment.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"

namespace {

namespace fs = std::filesystem;

// Each variant of the test library lives in a folder of its own, so naming one folder picks one
// behaviour.
std::string variantFolder(const char* variant) {
  return std::string(ZEM_TEST_MDR_DIR) + "/zemmdr_" + variant;
}

// The folders this process made, removed before it ends.
std::vector<std::string>& madeFolders() {
  static std::vector<std::string> folders;
  return folders;
}

// An empty folder of its own for this process.
std::string freshFolder() {
  // mkdtemp writes the final name into this array, so it must be writable; the returned pointer
  // refers to it, and the text is copied out before the array goes away. On failure the result is
  // an empty string.
  char pattern[] = "/tmp/zem_binding_XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) return "";
  madeFolders().emplace_back(made);
  return made;
}

// Has to be called by hand, because the test process leaves through _exit, which runs no
// destructors. Errors are ignored so that a failed removal does not change the verdict.
void removeMadeFolders() {
  std::error_code ignored;
  for (const std::string& folder : madeFolders()) fs::remove_all(folder, ignored);
}

// The trace lines the binding writes, collected from the trace service.
std::vector<std::string>& traceLines() {
  static std::vector<std::string> lines;
  return lines;
}
// Matches the sink signature; the second argument is the context, which is registered as null.
void collect(const char* line, void*) { traceLines().emplace_back(line); }

// Counts lines, not occurrences: a line holding the text twice counts once.
size_t linesWith(const std::string& text) {
  size_t count = 0;
  for (const std::string& line : traceLines())
    if (line.find(text) != std::string::npos) ++count;
  return count;
}

// Only the given folders are searched; every trace line is collected.
void searchOnly(const std::string& folders) {
  // This has to run before the first ZemDataCore::get() in the process, since the binding is made
  // once and later settings would come too late.
  osl::searchProjectLibraryFolderForTesting(false);
  unsetenv("ORVANE_QUVO_HOME");
  setenv("ORVANE_QUVO_LIBPATH", folders.c_str(), 1);
  // Set before the reconfigure call below, so that the new level is in place when the binding
  // writes its lines.
  setenv("SAQ_RAS1", "ALL", 1);
  RAS1_Reconfigure();
  RAS1_SetSink(collect, nullptr);
}

// Runs the check in a new process; a non-empty result is its failure.
void inFreshProcess(const std::function<std::string()>& check) {
  // In this style the child starts the program anew and runs the test up to the statement below,
  // so it inherits no binding from the parent. Code placed outside the check therefore runs in
  // both processes.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Only the child executes this block. The parent just sees the exit code, so the reason for a
  // failure has to travel on stderr.
  EXPECT_EXIT(
      {
        const std::string failure = check();
        removeMadeFolders();
        if (!failure.empty()) {
          fprintf(stderr, "FAILED: %s\n", failure.c_str());
          fflush(stderr);
          // Ends the process at once, without exit handlers or static destructors, hence the
          // explicit flush before it.
          _exit(1);
        }
        fflush(nullptr);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// Compares addresses, not behaviour. The first call in a process also triggers the binding.
bool boundStandalone() { return &ZemDataCore::get() == &ZemDcStandaloneXml::get(); }

// A record request of the bound core: the error it gives, or "".
std::string recordRequestError() {
  // Asks for RECORDS without the STANDALONE bit, which the standalone core refuses through rc. The
  // answer is the code, a space and the message, so a refusal reads as one string.
  VobRc rc;
  VobUniString name("ORDER");
  std::string bytes = "0123";
  ZemDataBuffer data(bytes.data(), 4);
  ZemDcObjectRef made =
      ZemDataCore::get().parse(rc, VobFastHeapRef(), name, data, ZemEncoding("UTF-8"), nullptr,
                               ZemDataCoreOptions::RECORDS, nullptr);
  if (made) return "";
  // A missing message becomes empty text, because building a string from null is not allowed.
  return std::to_string(rc.getRc()) + " " + (rc.getMsg() ? rc.getMsg() : "");
}

// The code and text of the error the chooser raises for a record target.
std::string recordChoiceError() {
  FieldTypes types;
  VobRc rc;
  // The chooser's refusal arrives as an exception, unlike the parse refusal above, so both paths
  // are brought to the same text form for comparison.
  try {
    ZemDcAssignment::get(rc, FieldTypes::def(types.record), FieldTypes::def(types.stringValue), 0);
  } catch (const VobError& error) {
    return std::to_string(error.getReturnCode()) + " " + error.getErrorMessage();
  }
  return "no error";
}

// The shared verdict for each case where no record library is bound; returns the first thing that
// differs, or an empty string.
std::string standaloneFallback(const char* why, const char* traceText) {
  if (!boundStandalone()) return std::string(why) + ": a record library was bound";
  // Asked a second time to show that the choice is stable.
  if (!boundStandalone()) return "the binding changed";
  // Must come after the calls above, which cause the trace line. Exactly one is expected: two
  // would mean a second attempt to load.
  if (linesWith(traceText) != 1)
    return std::string("trace lines with '") + traceText +
           "': " + std::to_string(linesWith(traceText));
  const std::string refused = recordRequestError();
  // Here the whole text must match, while the chooser's message below only has to start with the
  // code and contain the sentence.
  if (refused != "20020 MDR support is not available.") return "record parse gave: " + refused;
  const std::string choice = recordChoiceError();
  if (choice.rfind("20020 ", 0) != 0 ||
      choice.find("MDR support is not available.") == std::string::npos)
    return "record choice gave: " + choice;
  return "";
}

struct FallbackCase {
  const char* variant;  // null: an empty folder
  // Text that must appear in exactly one trace line.
  const char* traceText;
};

TEST(ZemDataCoreBinding, WithoutUsableRecordSupportTheStandaloneServes) {
  // The first, second and fourth cases expect the line written for a caught error. A missing entry
  // point is thus expected to surface as an exception, not as a null address. Only the library
  // that answers null takes the error-level line.
  const FallbackCase cases[] = {
      {nullptr, "Could not load zemmdr library:"},
      {"no_entry", "Could not load zemmdr library:"},
      {"null", "!!! Error - zemmdr returned no record support"},
      {"throws", "Could not load zemmdr library:"},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.variant ? c.variant : "no library");
    // The folder is chosen inside the check, so a fresh one is made and removed by the child
    // itself.
    inFreshProcess([&] {
      searchOnly(c.variant ? variantFolder(c.variant) : freshFolder());
      return standaloneFallback(c.variant ? c.variant : "no library", c.traceText);
    });
  }
}

// Places a working record library in the current folder and shows that it is still not picked up.
// If an entry of the search path were taken as the current folder, it would be bound and the
// address test in standaloneFallback would fail.
TEST(ZemDataCoreBinding, LibraryInTheCurrentFolderIsNeverLoaded) {
  inFreshProcess([] {
    const std::string here = freshFolder();
    std::error_code failed;
    // The same variant that the next test binds successfully, so a standalone result cannot be
    // blamed on a broken library.
    fs::copy_file(variantFolder("ok") + "/libzemmdr.so", here + "/libzemmdr.so", failed);
    if (failed) return "copy: " + failed.message();
    // The move has to happen before the first use of the core, which is when the search takes
    // place.
    if (chdir(here.c_str()) != 0) return std::string("chdir failed");
    // Relative folders and empty entries would mean the current folder.
    searchOnly(".:::" + freshFolder() + ":./");
    return standaloneFallback("library in the current folder", "Could not load zemmdr library:");
  });
}

TEST(ZemDataCoreBinding, BoundRecordLibraryServesRecordsAndTheChooser) {
  inFreshProcess([]() -> std::string {
    searchOnly(variantFolder("ok"));
    if (boundStandalone()) return "the test record library was not bound";
    ZemDataCore& core = ZemDataCore::get();
    if (&ZemDataCore::get() != &core) return "the binding changed";
    // Both kinds of failure line mention zemmdr, so zero matches means that neither was written.
    if (linesWith("zemmdr") != 0) return "a bound library is not a failure";

    VobRc rc;
    VobUniString name("ORDER");
    ZemDcObjectRef created =
        core.createObject(rc, VobFastHeapRef(), name, VobUniString(), ZemDataCoreOptions::RECORDS);
    // The text is produced by the test library, which proves that the call went there and was not
    // answered by the standalone core.
    if (stringTextOf(created) != "created ORDER")
      return "createObject gave " + stringTextOf(created);
    // The same request that the fallback cases expect to be refused with 20020.
    if (recordRequestError() != "") return "record parse refused";

    // A standalone-only parse is handed back to the standalone support.
    std::string xml = "<a/>";
    // The length 4 is that of the text <a/>.
    ZemDataBuffer data(xml.data(), 4);
    ZemDcObjectRef doc = core.parse(rc, VobFastHeap::create(0), name, data, ZemEncoding("UTF-8"),
                                    nullptr, ZemDataCoreOptions::STANDALONE, nullptr);
    // The class id tells a parsed XML document from whatever the library makes of records.
    if (!doc || doc->getClassId() != ZEMDC_XMLDOC) return "standalone parse was not delegated";

    // The chooser asks the bound library for record targets and sources.
    FieldTypes types;
    // A record target takes one path of the chooser and a record source, further down, the other,
    // so both library calls are exercised.
    ZemRef<ZemDcAssignment> toRecord = ZemDcAssignment::get(rc, FieldTypes::def(types.record),
                                                            FieldTypes::def(types.stringValue), 0);
    ZemRef<ZemDcAssignment> fromRecord = ZemDcXmlAssignment::get(
        rc, FieldTypes::def(types.single), FieldTypes::def(types.recordGroup), 0);
    if (!toRecord || !fromRecord) return "the chooser gave no record assignment";
    // One variable receives both results in turn; each assignment leaves a distinct text that
    // names its origin.
    ZemDcRef<ZemDcVariable> target = zemDcCreate<ZemDcVariable>(VobFastHeapRef(), ZemDcObjectRef());
    toRecord->assign(rc, target, text("x"), 0);
    if (stringTextOf(target->getValue()) != "record") return "getRawAssignment was not used";
    fromRecord->assign(rc, target, text("x"), 0);
    if (stringTextOf(target->getValue()) != "xml from record")
      return "getXmlFromRawAssignment was not used";
    return "";
  });
}

// Many threads bind, take the shared implementations and assignments, and
// drop them again; ThreadSanitizer reports any unguarded count.
TEST(ZemDataCoreBinding, ThreadsShareTheSingletons) {
  // The empty folder makes the load fail, which leaves one countable trace line for the single
  // binding.
  inFreshProcess([]() -> std::string {
    searchOnly(freshFolder());
    constexpr int kThreads = 8;
    // A starting gate: each thread counts itself in and yields until all eight are there, so that
    // their first calls to get() fall close together.
    std::atomic<int> ready{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        ++ready;
        while (ready.load() < kThreads) std::this_thread::yield();
        for (int i = 0; i < 200; ++i) {
          if (&ZemDataCore::get() != &ZemDcStandaloneXml::get()) ++wrong;
          // The references are taken and dropped in every round, 8 times 200 in all, to put the
          // shared counts under load.
          ZemRef<ZemDcAssignment> held[] = {ZemDcAssignment::getAnyAssignment(),
                                            ZemDcXmlSameDeclAssignment::get(),
                                            ZemDcXmlFromXmlContentAssignment::get()};
          VobRc rc;
          FieldTypes types;
          ZemRef<ZemDcAssignment> chosen = ZemDcAssignment::get(
              rc, FieldTypes::def(types.stringValue), FieldTypes::def(types.stringValue), 0);
          ZemDcRef<ZemDcVariable> variable =
              zemDcCreate<ZemDcVariable>(VobFastHeapRef(), text("v"));
          if (!variable->getComplexType().canSet(ZEMDC_STRING)) ++wrong;
          if (!chosen || !held[1]) ++wrong;
        }
      });
    // Joined before the results are read, so no thread is still adding to them.
    for (std::thread& thread : threads) thread.join();
    if (wrong.load() != 0) return std::to_string(wrong.load()) + " wrong answers";
    // One line after 1600 rounds shows that the threads racing for the first call shared a single
    // binding.
    if (linesWith("Could not load zemmdr library:") != 1) return "the binding ran more than once";
    return "";
  });
}

}  // namespace
