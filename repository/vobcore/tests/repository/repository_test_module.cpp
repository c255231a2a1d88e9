/*
 * Defines TestManager's type information and creates the single TestModule on first call.
 */
#include "repository_test_module.h"

namespace repository_test {

VOB_RTTI_DEFINE(TestManager, VobManager)

void installTestModule() {
  static TestModule* const module = new TestModule;
  (void)module;
}

}  // namespace repository_test
