// A connection whose directory exits are the fixture directory exits,
// loaded through the real loader and answering from the files in data/.
#pragma once

#include <cstdlib>
#include <string>

#include "core/tests/test_support.h"
#include "exits/exits.h"
#include "test_exits/fixture_directory.h"

namespace pyl::test {

class DirectoryFixtureTest : public CoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the named directory exits ("a:b") on the connection; callers
  // stop at a failure: ASSERT_TRUE(loadDirectory()).
  [[nodiscard]] ::testing::AssertionResult loadDirectory(const char* exits = "pyltestfixdir");
  // The control block of the first (or second) fixture exit.
  test_exits::FixtureDirectoryControl& control(int which = 0);
  // The main and sub results' return codes, and the main text.
  uint32_t subReturnCode() const;
  std::string mainText() const;
  PylConnection& connection() { return *resolveConnection(handle_); }

  HPYL handle_ = 0;
};

}  // namespace pyl::test
