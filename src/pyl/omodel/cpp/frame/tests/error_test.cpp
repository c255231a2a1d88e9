// The error object: texts of the object API's own failures and sharing.
#include <gtest/gtest.h>

#include <string>

#include "frame/impl_access.h"
#include "frame/impl_error.h"
#include "pylo/pylo.h"

namespace {

VelaError errorWith(int returnCode, int errorType, const char* data) {
  VelaError error;
  VelaImplAccess::impl(error)->setCppError(returnCode, 3, errorType, data, 77,
                                           "/some/where/pyloicxt.cpp", "VelaX::y");
  return error;
}

TEST(ErrorText, TheObjectApisOwnFailuresNameCodeAndType) {
  struct Case {
    int returnCode;
    int errorType;
    const char* compact;
  };
  const Case cases[] = {
      {10007, 2,
       "Error(PYLORC_NOT_CONNECTED) OpType(PYLOP_PYL_CPP) Pos(3) ErrorType(PYLETYPE_ERROR)"},
      {10000, 1,
       "Error(PYLORC_MARSHAL_REQUEST) OpType(PYLOP_PYL_CPP) Pos(3) ErrorType(PYLETYPE_CRITICAL)"},
      {10010, 8, "Error(PYLORC_ALREADY_OPEN) OpType(PYLOP_PYL_CPP) Pos(3) ErrorType(PYLETYPE_API)"},
      {10011, 3, "Error(Unknown[0x271b]) OpType(PYLOP_PYL_CPP) Pos(3) ErrorType(Unknown[0x3])"}};
  for (const Case& c : cases) {
    const VelaError error = errorWith(c.returnCode, c.errorType, nullptr);
    EXPECT_STREQ(error.errorText(Vela::Primary, Vela::Compact), c.compact);
    EXPECT_EQ(error.operationType(Vela::Primary), 50);
    EXPECT_EQ(error.compCode(Vela::Primary), Vela::CompFailed);
  }
}

TEST(ErrorText, TheFullFormAddsDataModuleBuildAndFunction) {
  const VelaError error = errorWith(10001, 2, "the hook said no");
  const std::string full = error.errorText(Vela::Primary, Vela::Full);
  EXPECT_EQ(full.rfind("Error(PYLORC_MARSHAL_RESPONSE) OpType(PYLOP_PYL_CPP) Pos(3) "
                       "ErrorType(PYLETYPE_ERROR) Data(the hook said no) Module (pyloicxt.cpp:77) "
                       "Build(",
                       0),
            0u)
      << full;
  EXPECT_NE(full.find(") Function(VelaX::y)"), std::string::npos) << full;
  EXPECT_EQ(error.errorText(Vela::Secondary, Vela::Compact), nullptr);
  EXPECT_EQ(error.returnCode(Vela::Secondary), 0);
}

TEST(ErrorText, AnEmptyErrorHasNoText) {
  const VelaError error;
  EXPECT_FALSE(error.anyError());
  EXPECT_EQ(error.status(), Vela::StatusNone);
  EXPECT_EQ(error.errorText(Vela::Primary, Vela::Full), nullptr);
  EXPECT_EQ(error.additionalInfo(Vela::Primary), nullptr);
}

TEST(ErrorSharing, ACopyOutlivesTheOriginal) {
  auto* original = new VelaError(errorWith(10007, 2, nullptr));
  VelaError copy(*original);
  VelaError assigned;
  assigned = *original;
  delete original;
  EXPECT_TRUE(copy.anyError());
  EXPECT_EQ(assigned.returnCode(Vela::Primary), 10007);
}

}  // namespace
