// A suite whose SetUpTestSuite failed would have its tests reported as
// skipped, and CTest counts skipped tests as a pass. No test of ours skips on
// purpose, so such a run ends as a failure before any test is reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class SuiteSetUpGuard : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    const testing::TestSuite* suite = testing::UnitTest::GetInstance()->current_test_suite();
    if (suite == nullptr || !suite->ad_hoc_test_result().Failed()) return;
    std::printf("[  FAILED  ] %s.%s: the set-up of its suite failed, so it cannot run\n",
                test.test_suite_name(), test.name());
    std::fflush(stdout);
    std::_Exit(1);
  }
};

const bool installed = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new SuiteSetUpGuard);
  return true;
}();

}  // namespace
