/*
 * Checks the registry shared by the whole process: that all threads get the same one, which
 * operator codes are filled, and that operators are registered first. The tests only read it, so
 * they do not depend on their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "functions/registration.h"
#include "functions/registry.h"
#include "vobutil/rc.h"

namespace {

TEST(ProcessRegistry, OneRegistryForEveryThread) {
  std::vector<ZemMpFuncRegistry*> seen(4, nullptr);
  std::vector<std::thread> threads;
  // Each thread writes its own slot of a vector that is already full size, so no lock is needed;
  // the slots are read after the joins.
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = &zemMpGetFuncRegistry(); });
  for (auto& thread : threads) thread.join();
  for (ZemMpFuncRegistry* registry : seen) EXPECT_EQ(registry, seen.front());
}

TEST(ProcessRegistry, EveryOperatorCodeButTheCompiledOnesIsRegistered) {
  const ZemMpFuncRegistry& registry = zemMpGetFuncRegistry();
  for (int code = 0; code < ZemMpFuncRegistry::kBinaryOperators; ++code) {
    // and, or and field selection are laid out by the compiler itself.
    const bool compiled = code == 14 || code == 15 || code == 16;
    ZemMpFunction* op = registry.getBinaryOperator(code);
    // Comparing the two flags checks both directions: compiled codes must be empty and the others
    // filled.
    EXPECT_EQ(op == nullptr, compiled) << "binary " << code;
    if (op != nullptr) {
      EXPECT_TRUE(op->isOperator()) << "binary " << code;
    }
  }
  for (int code = 0; code < ZemMpFuncRegistry::kUnaryOperators; ++code) {
    ASSERT_NE(registry.getUnaryOperator(code), nullptr) << "unary " << code;
    EXPECT_TRUE(registry.getUnaryOperator(code)->isOperator());
  }
  // Names pin a few codes to their operators, which a test for null would not do.
  EXPECT_STREQ(registry.getBinaryOperator(3)->getName(), "string +");
  EXPECT_STREQ(registry.getBinaryOperator(9)->getName(), "==");
  EXPECT_STREQ(registry.getBinaryOperator(17)->getName(), "[i]");
  EXPECT_STREQ(registry.getUnaryOperator(4)->getName(), "[*]");
}

TEST(ProcessRegistry, OperatorsAreNoFunctions) {
  VobRc rc;
  // Operators are kept by code, outside the name map, and without a compiler no library is asked.
  EXPECT_EQ(zemMpGetFuncRegistry().findFunction(rc, VobUniString(u"=="), false, false), nullptr);
  EXPECT_STREQ(rc.getMsg(), "Unknown function '=='.");
}

TEST(ProcessRegistry, OperatorsComeFirstInTheRegistrationOrder) {
  const ZemMpRegistrationSteps order = zemMpRegistrationSteps();
  // Must stop the test on failure, because the next check reads the first step.
  ASSERT_GE(order.count, 1u);
  EXPECT_EQ(order.steps[0], &zemMpRegisterOperators);
}

}  // namespace
