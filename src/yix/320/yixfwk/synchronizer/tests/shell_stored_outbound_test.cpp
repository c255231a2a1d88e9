// The count of an outbound transaction's requests and datagrams still
// stored in the work queue: none before anything is sent, those stored by
// the send where the mode stores them before the commit, none once the
// commit has delivered them, and none for a TID never stored.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "synchronizer/tests/synchronizer_fixture.h"

namespace yix_test {
namespace {

struct StoredCase {
  const char* mode;
  // What the count gives once the two datagrams are sent, not committed.
  const char* sent;
};

void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.mode; }

class StoredOutbound : public PlugInSynchronizerTest,
                       public ::testing::WithParamInterface<StoredCase> {};

std::string storedCount(yixShell& shell, const unsigned char* tid) {
  unsigned int count = 99;
  const int rc = shell.storedOutbound(tid, &count);
  return std::to_string(rc) + " " + std::to_string(count);
}

TEST_P(StoredOutbound, CountsWhatTheWorkQueueHoldsStillToGo) {
  ScriptedPlugIn::Script script;
  script.atStart = [this](yixShell& shell) {
    unsigned char tid[24] = {};
    shell.createTID(tid, false);
    note("none " + storedCount(shell, tid));
    for (const char* data : {"d1", "d2"}) {
      yixVelaMessage message;
      message.setVelaMsg(yixPlugInDatagram, data, 2, "YIXRLPEERSVC");
      shell.sendRequest(tid, &message);
    }
    note("sent " + storedCount(shell, tid));
    shell.commit(tid);
    // The client delivers them on its own thread in some modes.
    std::string after;
    pollUntil([&] { return (after = storedCount(shell, tid)) == "0 0"; });
    note("committed " + after);
    unsigned char unknown[24];
    std::memset(unknown, 'Z', sizeof unknown);
    note("unknown " + storedCount(shell, unknown));
  };
  library_.make = [script](yixExtSysConfig* config, yixShell* shell) {
    return new ScriptedPlugIn(config, shell, script);
  };
  startDispatcher(GetParam().mode, true, "1");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 4; })) << testing::PrintToString(notes());
  EXPECT_EQ(notes(), (std::vector<std::string>{"none 0 0", std::string("sent ") + GetParam().sent,
                                               "committed 0 0", "unknown 0 0"}));
}

// The Synchronous mode holds what is sent in memory until the commit.
const StoredCase kStoredCases[] = {{"Synchronous", "0 0"}, {"Asynchronous", "0 2"}};

INSTANTIATE_TEST_SUITE_P(Modes, StoredOutbound, ::testing::ValuesIn(kStoredCases),
                         [](const auto& info) { return std::string(info.param.mode); });

}  // namespace
}  // namespace yix_test
