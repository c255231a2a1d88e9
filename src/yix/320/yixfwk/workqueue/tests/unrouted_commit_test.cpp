// What tells a failed commit whose messages' unit committed all the same,
// losing only messages that found no queue.
#include "workqueue/unrouted_commit.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "pylxtra/committed_unrouted_reason.h"
#include "pylxtra/no_room_reason.h"
#include "pylxtra/pyl_error_codes.h"

namespace {

struct ResultWords {
  uint32_t returnCode, opType, reason;
};

// The status says which of the two results are set, so words filled in without their flag must not
// count.
struct UnroutedCase {
  const char* name;
  uint32_t status;
  ResultWords main, sub;
  bool committed;
};

void fillResult(PYLSUBERRINFO_1& info, const ResultWords& result) {
  info.LastReturnCode = result.returnCode;
  info.LastOpType = result.opType;
  info.LastReason = result.reason;
}

TEST(UnroutedCommit, OnlyTheQueueDeletedSubResultTellsTheUnitCommitted) {
  constexpr uint32_t kMq = PYLOPTYPE_MQSERIES, kBoth = PYLERRSTAT_MAIN | PYLERRSTAT_SUB;
  constexpr uint32_t kGone = PYLRC_Q_DELETED;
  // The same code stands as return code and reason, but with an operation type other than kMq, so
  // this result alone doesn't tell that the unit committed.
  const ResultWords failed{kGone, PYLOPTYPE_PYL, kGone};
  // The refused cases depart from the first one in the flags, the return code, the operation type
  // or the reason, so a check dropped from the function shows up by name. The second case shows
  // that the main result may carry the answer too.
  const UnroutedCase cases[] = {
      {"sub result after the failure", kBoth, failed, {kGone, kMq, MQRC_Q_DELETED}, true},
      {"as the main result", PYLERRSTAT_MAIN, {kGone, kMq, MQRC_Q_DELETED}, {}, true},
      {"the failure alone", PYLERRSTAT_MAIN, failed, {}, false},
      {"sub result not set", PYLERRSTAT_MAIN, failed, {kGone, kMq, MQRC_Q_DELETED}, false},
      {"another return code", kBoth, failed, {42, kMq, MQRC_Q_DELETED}, false},
      {"another layer's reason", kBoth, failed, {kGone, PYLOPTYPE_OS, MQRC_Q_DELETED}, false},
      {"no room", kBoth, failed, {46, kMq, MQRC_Q_SPACE_NOT_AVAILABLE}, false},
  };
  for (const UnroutedCase& c : cases) {
    PYLERRINFO_1 error{};
    error.Status = c.status;
    fillResult(error.Main, c.main);
    fillResult(error.Sub, c.sub);
    EXPECT_EQ(yixfwk::toldCommittedUnrouted(error), c.committed) << c.name;
  }
}

}  // namespace
