#include <gtest/gtest.h>

#include <string>

#include "requests/queue_location.h"
#include "requests/status_rows.h"

namespace hoz {
namespace {

struct QueueCase {
  const char* queue;
  const char* netLow;
  const char* netHigh;
  const char* subnet;
  int32_t transport;
};

TEST(QueueLocation, SplitsAtTheAtSignsWhileEnoughIsLeft) {
  const QueueCase cases[] = {
      {"Q1@QM1@NET1@MSMQ", "Q1", "QM1", "NET1", 2},
      {"Q1@QM1@NET1@mqseries", "Q1", "QM1", "NET1", 1},
      {"A@B@C@tib", "A", "B", "C", 3},
      {"Q1@QM1@NET1@BEA    ", "Q1", "QM1", "NET1", 3},
      {"Q1@QM1@NET1@other", "Q1", "QM1", "NET1", 99},
      {"Q1@QM1@NET1", "Q1", "QM1", "Unknown", 99},
      {"Q1@QM1", "Q1", "Unknown", "Unknown", 99},
      {"Q1", "Unknown", "Unknown", "Unknown", 99},
      {"", "Unknown", "Unknown", "Unknown", 99},
      // Too little is left after the first part to go on.
      {"QUEUE@@@", "QUEUE", "Unknown", "Unknown", 99},
      {"Q@A@@M", "Q", "A", "", 99},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.queue);
    const QueueLocation parts = SplitQueueLocation(c.queue);
    EXPECT_STREQ(parts.netLow, c.netLow);
    EXPECT_STREQ(parts.netHigh, c.netHigh);
    EXPECT_STREQ(parts.subnet, c.subnet);
    EXPECT_EQ(parts.transport, c.transport);
  }
}

TEST(QueueLocation, FillsFieldsBlankPaddedToTheirWidths) {
  char high[6];
  char low[4];
  char subnet[8];
  int32_t transport = 0;
  SplitQueueLocation("Q1@QUEUEMGR1@NET1@MSMQ", high, sizeof high, low, sizeof low, subnet,
                     sizeof subnet, &transport);
  EXPECT_EQ(std::string(high, sizeof high), "QUEUEM");
  EXPECT_EQ(std::string(low, sizeof low), "Q1  ");
  EXPECT_EQ(std::string(subnet, sizeof subnet), "NET1    ");
  EXPECT_EQ(transport, 2);
}

struct StatusCase {
  int32_t active;
  int32_t minimum;
  int32_t maximum;
  int32_t status;
};

TEST(ServerStatus, ComparesTheAttachedCountWithMinimumAndMaximum) {
  const StatusCase cases[] = {{0, 2, 5, 0}, {1, 2, 5, 1}, {2, 2, 5, 2}, {3, 2, 5, 3},
                              {4, 2, 5, 3}, {5, 2, 5, 4}, {6, 2, 5, 5}, {2, 2, 3, 3},
                              {3, 2, 3, 4}, {1, 1, 1, 3}, {2, 1, 1, 5}};
  for (const StatusCase& c : cases)
    EXPECT_EQ(ServerStatus(c.active, c.minimum, c.maximum), c.status)
        << c.active << " of " << c.minimum << ".." << c.maximum;
}

}  // namespace
}  // namespace hoz
