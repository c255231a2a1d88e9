// The shared table of DN and filter cases through the file store; the same
// table runs against slapd in connection/tests.
#include <set>
#include <string>

#include "directory_case_runner.h"
#include "directory_cases.h"
#include "store_fixture.h"

namespace {

TEST_F(StoreTest, AnswersTheSharedDirectoryCasesAsADirectoryServerDoes) {
  const std::string path =
      write("cases.ldif", directory_cases::entriesLdif(directory_cases::kFileBase));
  DConnection connection;
  open(connection, path);
  const auto cases = directory_cases::readCases();
  ASSERT_FALSE(cases.empty());
  for (const directory_cases::Case& c : cases) {
    std::string failure;
    const std::set<std::string> found =
        tevcpp_test::answerCase(connection, c, directory_cases::kFileBase, failure);
    EXPECT_EQ(failure, "") << c;
    EXPECT_EQ(found, c.labels) << c;
  }
}

}  // namespace
