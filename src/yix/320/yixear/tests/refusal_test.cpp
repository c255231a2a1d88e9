// In a process named "yixx", a name that only begins with the connector
// process's, the exit refuses every error it is handed.
#include "exit_fixture.h"

namespace yixear::test {
namespace {

TEST_F(YixearExit, AnotherProgramIsRefused) {
  EXPECT_NE(callError(PYLCALLTYPE_GETREQUEST, PYLRC_NO_MSG_AVAILABLE), kReset);
  EXPECT_EQ(eventsWith("yixear should only be used on Vela connector objects"), 1u) << events();
  EXPECT_EQ(yixReportConnectorError(handle_, nullptr, nullptr, nullptr, "TID", 3, nullptr,
                                    "TestCon", nullptr, "a", nullptr, nullptr, nullptr, "", 0, 0,
                                    0x80000005, nullptr, 0),
            0);
  EXPECT_EQ(eventsWith("yixear should only be used on Vela connector objects"), 2u) << events();
  EXPECT_EQ(eventsWith("TestCon"), 0u);
}

}  // namespace
}  // namespace yixear::test
