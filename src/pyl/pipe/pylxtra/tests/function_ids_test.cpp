/*
 * Checks that function ids are turned into names in a caller's buffer, with a hexadecimal fallback
 * for ids that have none. 99999 gives Unknown(1869f).
 */
#include <gtest/gtest.h>

#include <cstring>

#include "pylxtra/pyl_trace.h"

namespace {

struct IdCase {
  uint32_t id;
  const char* name;
};

class PylLookUpFunctionName : public ::testing::TestWithParam<IdCase> {};

TEST_P(PylLookUpFunctionName, WritesTheNameWithoutPrefix) {
  char buffer[64];
  std::memset(buffer, '#', sizeof buffer);
  pylLookUpFunctionName(GetParam().id, buffer);
  EXPECT_STREQ(buffer, GetParam().name);
  // The function gets no buffer size, so callers depend on this bound. The longest name here,
  // pylDirInterfaceImpl_removeGateConfigDomain, has 42 characters and fills 43 bytes with its
  // terminator.
  EXPECT_EQ(buffer[43], '#') << "wrote beyond 43 bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Ids, PylLookUpFunctionName,
    ::testing::Values(IdCase{1, "pylGetLastError"}, IdCase{6, "pylPutRequest"},
                      IdCase{47, "pylDirSetAccess"}, IdCase{1001, "pylStoreError"},
                      IdCase{4007, "pylBufferAlloc"}, IdCase{5101, "pylEteTrailerSize"},
                      IdCase{5113, "pylEteCheckTermination"}, IdCase{5228, "pylParseLine"},
                      IdCase{5229, "pylEventLog"}, IdCase{5280, "pylDirGetAccessCreds"},
                      IdCase{13309, "pylMQSIQMgrName"}, IdCase{30001, "pylicdir"},
                      IdCase{20134, "pylDirInterfaceImpl_getI"},
                      IdCase{20081, "pylLdapServerImpl_attr_export"},
                      IdCase{20041, "pylDirInterfaceImpl_removeGateConfigDomain"},
                      IdCase{99999, "Unknown(1869f)"}, IdCase{0, "Unknown(0)"},
                      IdCase{48, "Unknown(30)"}, IdCase{0xFFFFFFFFu, "Unknown(ffffffff)"}));

// Passes by returning at all, since there is no output to inspect.
TEST(PylLookUpFunctionName, NullBufferDoesNothing) { pylLookUpFunctionName(6, nullptr); }

}  // namespace
