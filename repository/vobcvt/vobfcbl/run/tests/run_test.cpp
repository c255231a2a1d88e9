// The run sequence as a library call: a fatal front-end stop comes back to
// the caller as an exception, with or without the driver's exit hook, the
// REPLACING file is gone and the next run starts afresh.
#include <gtest/gtest.h>

#include <filesystem>

#include "grammar/tests/grammar_fixture.h"
#include "run/run_sequence.h"
#include "settings/conversion_log.h"

namespace {

using namespace vobcbl;

class RunTest : public vobcbl::testing::GrammarTest {
 protected:
  void SetUp() override {
    GrammarTest::SetUp();
    VobCblOptions::instance() = VobCblOptions{};
    VobCblOptions::instance().outputFile = dir_ + "/out.mdr";
  }
  void TearDown() override {
    VobCblOptions::instance() = VobCblOptions{};
    GrammarTest::TearDown();
  }
  std::size_t replacingFiles() const {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      n += e.path().filename().string().rfind("vobfcbl_replacing_", 0) == 0;
    return n;
  }
};

TEST_F(RunTest, AFatalStopReturnsToTheCallerAndTheNextRunWorks) {
  const std::string looping =
      write_file("a.cpy", "       01 R.\n           COPY LOOPMEM REPLACING ==X== BY ==Y==.\n");
  write_file("LOOPMEM", "           COPY LOOPMEM.\n");
  const std::string good = write_file("b.cpy", "       01 R.\n          05 A PIC X.\n");
  search_test_folder();
  for (ExitRoutine hook : {static_cast<ExitRoutine>(nullptr), &vobCblExitHook}) {
    for (Module m : {Module::Errors, Module::Scanner, Module::Tree, Module::Trafo, Module::Parser})
      set_exit_routine(m, hook);
    EXPECT_THROW(vobCblRun(looping, false), VobCblFatalStop);
    EXPECT_EQ(replacingFiles(), 0u);
    EXPECT_EQ(vobCblRun(good, false), 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/out.mdr"));
    std::filesystem::remove(dir_ + "/out.mdr");
  }
}

}  // namespace
