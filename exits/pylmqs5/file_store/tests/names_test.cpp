/*
 * Checks by example which queue manager names are accepted, and how a name with an @ is split into
 * its queue and queue manager parts.
 */
#include <gtest/gtest.h>

#include <string>

#include "file_store/qmgr_location.h"

namespace {

struct NameCase {
  std::string name;
  bool valid;
};

TEST(QueueManagerNames, OnlySafeFileNamesAreAccepted) {
  // A single dot inside a name passes, but two in a row or a lone dot do not; 48 characters is the
  // longest length accepted.
  const NameCase cases[] = {{"QM1", true},
                            {"qm.test_2-a", true},
                            {"", false},
                            {"..", false},
                            {"a..b", false},
                            {"a/b", false},
                            {"a\\b", false},
                            {".", false},
                            {"QM 1", false},
                            {"Q@M", false},
                            {std::string(48, 'Q'), true},
                            {std::string(49, 'Q'), false}};
  for (const NameCase& c : cases) EXPECT_EQ(mqs::validQueueManagerName(c.name), c.valid) << c.name;
}

TEST(QueueManagerNames, QualifiedNamesSplitAtTheirAt) {
  mqs::QualifiedName name;
  ASSERT_TRUE(mqs::splitQualifiedName("REPLY/TMP/NODE/01@QM1   ", name));
  EXPECT_EQ(name.queue, "REPLY/TMP/NODE/01");
  EXPECT_EQ(name.qmgr, "QM1");
  // The same struct is used again and still holds "QM1", so the empty qmgr shows that a name
  // without an @ clears it.
  ASSERT_TRUE(mqs::splitQualifiedName("LOCALQ", name));
  EXPECT_EQ(name.qmgr, "");
  EXPECT_FALSE(mqs::splitQualifiedName("Q@../etc", name));
  EXPECT_FALSE(mqs::splitQualifiedName("Q@QM@NET", name));
  EXPECT_FALSE(mqs::splitQualifiedName("REPLY*@QM", name));
  EXPECT_FALSE(mqs::splitQualifiedName("@QM", name));
}

}  // namespace
