// A Fatal condition leaves its module by throwing; nothing in the front end
// ends the process, whether or not an exit routine is installed.
#include "support/tests/frontend_fixture.h"

namespace vobcbl {
namespace {

using testing::FrontendTest;

class ExitHooksTest : public FrontendTest {
 protected:
  static constexpr Module kModules[] = {Module::Errors, Module::Scanner, Module::Tree,
                                        Module::Trafo, Module::Parser};
  static void set_all(ExitRoutine routine) {
    for (Module m : kModules) set_exit_routine(m, routine);
  }
};

int returned = 0;
void returning_routine() { ++returned; }

TEST_F(ExitHooksTest, WithoutARoutineEveryModuleThrows) {
  set_all(nullptr);
  for (Module m : kModules) EXPECT_THROW(leave_module(m), FatalStop);
  EXPECT_THROW(default_exit(), FatalStop);
}

TEST_F(ExitHooksTest, ARoutineThatReturnsStillStopsTheCaller) {
  set_all(&returning_routine);
  returned = 0;
  for (Module m : kModules) EXPECT_THROW(leave_module(m), FatalStop);
  EXPECT_EQ(returned, 5);
}

TEST_F(ExitHooksTest, AFatalMessageWithoutARoutineThrows) {
  set_all(nullptr);
  store_messages(true);
  EXPECT_THROW(report_text("stop", kFatal, no_position), FatalStop);
  EXPECT_THROW(memory_exhausted("Idents"), FatalStop);
}

}  // namespace
}  // namespace vobcbl
