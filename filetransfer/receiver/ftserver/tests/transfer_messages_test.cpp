// The far sender's message writer of the receiver's tests: each transfer
// keeps the TID it was given, whole, or is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "transfer_messages.h"

namespace wub_test {
namespace {

TEST(TransferMessagesTest, TIDsThatDifferOnlyPastTheWiresWidthAreRefusedNotShared) {
  struct Case {
    const char* tid;
    bool fits;
  };
  const Case cases[] = {{"T", true},
                        {"EXACTLY-24-BYTES-OF-TIDS", true},
                        {"TWENTY-FIVE-BYTES-OF-TID1", false},
                        {"TWENTY-FIVE-BYTES-OF-TID2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    if (!c.fits) {
      EXPECT_THROW(TransferMessages(c.tid, 1), std::length_error);
      continue;
    }
    const TransferMessages t(c.tid, 1);
    uint8_t expected[24] = {};
    std::memcpy(expected, c.tid, std::strlen(c.tid));
    EXPECT_EQ(std::memcmp(t.tid(), expected, sizeof expected), 0);
  }
}

}  // namespace
}  // namespace wub_test
