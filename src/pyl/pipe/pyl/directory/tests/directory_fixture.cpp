/*
 * Gives each directory test a connection whose router exits answer from two data files. SetUp
 * names those files in the environment before it makes the connection. loadDirectory then runs the
 * real loader and zeroes the control block of each exit, and control hands such a block to a test
 * that counts calls or plants a failure. TearDown terminates the exits before it ends the
 * connection that holds them.
 */
#include "directory/tests/directory_fixture.h"

#include <filesystem>

namespace pyl::test {
namespace {

std::string dataFile(const char* name) { return testDataFile("directory", name); }

}  // namespace

void DirectoryFixtureTest::SetUp() {
  CoreTest::SetUp();
  setenv("PYL_FIXTURE_DIRECTORY", dataFile("directory_fixture.txt").c_str(), 1);
  setenv("PYL_FIXTURE_DIRECTORY2", dataFile("second_directory_fixture.txt").c_str(), 1);
  handle_ = newConnection(PYL_ELEMENT_CLIENT);
}

void DirectoryFixtureTest::TearDown() {
  pylExitTerminate(handle_, 0);
  endConnection(handle_);
  unsetenv("PYLDIREXITS");
  unsetenv("PYLDEADLETTER");
}

::testing::AssertionResult DirectoryFixtureTest::loadDirectory(const char* exits) {
  setenv("PYLDIREXITS", exits, 1);
  if (pylExitDirInitialize(handle_, nullptr, PYL_ELEMENT_CLIENT) != 1) {
    const RecordedError error = mainError();
    return ::testing::AssertionFailure()
           << "the directory exits " << exits << " did not load: return code " << error.returnCode
           << ", position " << error.position;
  }
  // The exits' controls live as long as the process: start each test afresh.
  for (PylExitNode* node = connection().exits.chains[PYLXTYPE_ROUTER].head; node; node = node->next)
    *reinterpret_cast<test_exits::FixtureDirectoryControl*>(node->ctl.HandleContext) = {};
  // An error left over from loading would break the tests that expect a return code of 0.
  clearErrors();
  return ::testing::AssertionSuccess();
}

// The directory must be loaded first, and which must be below the number of loaded exits:
// control(1) needs two names in the list.
test_exits::FixtureDirectoryControl& DirectoryFixtureTest::control(int which) {
  PylExitNode* node = connection().exits.chains[PYLXTYPE_ROUTER].head;
  for (int i = 0; i < which && node; ++i) node = node->next;
  return *reinterpret_cast<test_exits::FixtureDirectoryControl*>(node->ctl.HandleContext);
}

uint32_t DirectoryFixtureTest::subReturnCode() const {
  // Without the status bit the sub result holds nothing of this call, so 0 stands for none.
  const PYLERROR& status = pylContextAccess()->errorStatus;
  return (status.Status & PYLERRSTAT_SUB) ? status.Sub.ReturnCode : 0;
}

std::string DirectoryFixtureTest::mainText() const {
  const PYLSUBERRINFO_1& main = pylContextAccess()->errorInfo.Main;
  return main.Data ? std::string(main.Data, main.DataLen) : "";
}

}  // namespace pyl::test
