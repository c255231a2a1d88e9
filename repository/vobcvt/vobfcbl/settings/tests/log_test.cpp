/*
 * Compares the log's exact standard error output with and without live contexts, and the text
 * composed for an item. The log is shared by the whole process, so each test needs the earlier
 * contexts to be gone.
 */
#include <gtest/gtest.h>

#include "settings/conversion_log.h"
#include "settings/tests/options_fixture.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(CvtLogTest, WarningWithoutContextHasNoPrefix) {
  CaptureStderr();
  VobCvtLog::instance().warning("Lone.");
  EXPECT_EQ(GetCapturedStderr(), "\n\tWarning: Lone.\n");
}

TEST(CvtLogTest, InnermostContextPrefixesMessages) {
  const VobCblSourcePlace outerPlace{"/src/CUSTREC.cpy", 12, 8};
  CaptureStderr();
  {
    VobCblItemContext outer("CUST-NAME", &outerPlace);
    {
      // Without a place only the name part is composed, leading blank included.
      VobCblItemContext inner("INNER", nullptr);
      VobCvtLog::instance().warning("One.");
    }
    // The inner context has been popped, so the outer one labels this message.
    VobCvtLog::instance().error("Two.");
    VobCvtLog::instance().write("plain\n", false);
  }
  // A context is asked for, but none is live.
  VobCvtLog::instance().write("after\n", true);
  EXPECT_EQ(GetCapturedStderr(),
            " (INNER) \n\tWarning: One.\n"
            "\"CUSTREC.cpy\":  12,  8 (CUST-NAME) \n\tError: Two.\n"
            "plain\nafter\n");
}

TEST(CvtLogTest, ContextTextParts) {
  const VobCblSourcePlace noFile{"", 3, 4};
  const VobCblSourcePlace file{"A.cpy", 1234, 567};
  EXPECT_EQ(VobCblItemContext::textOf("N", &noFile), " (N) ");
  EXPECT_EQ(VobCblItemContext::textOf(nullptr, &file), "\"A.cpy\":1234,567");
  // An empty name is not null, so the parentheses stay.
  EXPECT_EQ(VobCblItemContext::textOf("", nullptr), " () ");
}

TEST(CvtLogTest, FailWritesTheErrorAndThrows) {
  CaptureStderr();
  EXPECT_THROW(VobCvtLog::instance().fail("Bad."), VobCvtError);
  EXPECT_EQ(GetCapturedStderr(), "\n\tError: Bad.\n");
}
