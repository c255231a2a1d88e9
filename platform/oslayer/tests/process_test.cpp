#include "oslayer/process.h"

#include <unistd.h>

#include <gtest/gtest.h>

TEST(Process, ComputerNameIsFirstHostLabelCutTo15) {
  const std::string name = osl::computerName();
  ASSERT_FALSE(name.empty());
  EXPECT_LE(name.size(), 15u);
  EXPECT_EQ(name.find('.'), std::string::npos);
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(std::string(host).rfind(name, 0), 0u);
}

TEST(Process, IdsAndProgramPath) {
  EXPECT_EQ(osl::processId(), static_cast<uint32_t>(getpid()));
  EXPECT_NE(osl::threadId(), 0u);
  EXPECT_NE(osl::programPath().find("oslayer_tests"), std::string::npos);
}
