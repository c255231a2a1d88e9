// The exit's check of the program name of an exception.
#include <gtest/gtest.h>

#include <cstring>

#include "ear_state.h"

namespace {

bool connector(const char* name) {
  char field[132] = {};
  std::strncpy(field, name, sizeof field - 1);
  return yixear::isConnectorProgram(field, sizeof field);
}

TEST(ProgramName, OnlyTheConnectorProcessInAnyFolderOrCase) {
  for (const char* accepted : {"/opt/X/BIN/YIX  ", "yix", "C:\\Vela\\bin\\Yix", "a/b\\yix "})
    EXPECT_TRUE(connector(accepted)) << accepted;
  for (const char* refused : {"yixx", "/opt/X/BIN/yixx", "/opt/yix/other", "", "  yix/", "xyix"})
    EXPECT_FALSE(connector(refused)) << refused;
}

TEST(ProgramName, AFieldWithoutTerminatorIsReadWithinItsSize) {
  char field[3] = {'y', 'i', 'x'};
  EXPECT_TRUE(yixear::isConnectorProgram(field, sizeof field));
  EXPECT_FALSE(yixear::isConnectorProgram(field, 2));
}

}  // namespace
