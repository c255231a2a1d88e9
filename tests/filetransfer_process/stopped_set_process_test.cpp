// A set of many files moved while one connector or the other is stopped in
// order and started again: the whole connector with yixstop, or first its
// plug-in alone with yixctrl. What the stopping side had finished, or had
// begun to answer, goes out after its restart, so the requester is
// answered once with every file and each file arrives once whole.
#include "file_set.h"

namespace ft_process {
namespace {

struct StopCase {
  const char* name;
  const char* victim;
  // The victim's dispatcher and plug-in, when the plug-in is stopped
  // alone before its connector.
  const char* dispatcher;
  const char* plugIn;
  bool transactional;
};

void PrintTo(const StopCase& stop, std::ostream* os) { *os << stop.name; }

// Every fifth file some megabytes, so that the set outlasts the stop's
// own time and the stop falls among its files.
size_t stoppedSetFileSize(int i) { return i % 5 == 2 ? 2 * 1024 * 1024 + i : setFileSize(i); }

class StoppedInASet : public FileSetConnectors, public ::testing::WithParamInterface<StopCase> {
 protected:
  StoppedInASet() : FileSetConnectors(stoppedSetFileSize) {}
};

TEST_P(StoppedInASet, EveryFileArrivesOnceWholeAndIsAnsweredAsSent) {
  const std::string victim = GetParam().victim;
  // Early, halfway and late in the set.
  for (const size_t point : {total_ / 10, total_ / 2, total_ * 9 / 10}) {
    if (HasFailure()) break;
    SCOPED_TRACE(victim + " stopped at " + std::to_string(point) + " bytes");
    const Counts before = startRun();
    const std::string tag = "wubxfer-stopped" + std::to_string(point);
    const pid_t client = requestSet(tag, 240, GetParam().transactional);
    int status = 0;
    const bool ended = endedBefore(client, point, &status);
    if (GetParam().plugIn) {
      EXPECT_EQ(tool("yixctrl", {"-n", victim, "-r", GetParam().dispatcher, "-p", GetParam().plugIn,
                                 "-a", "Stop"})
                    .status,
                0)
          << connectorOutput(victim);
    }
    stopConnector(victim);
    startConnector(victim);
    if (!ended) status = peers_->finish(client);
    expectWholeSet(status, peers_->output(tag), before, victim);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StoppedInASet,
    ::testing::Values(StopCase{"ReceiverInASet", "FTReceive", nullptr, nullptr, true},
                      StopCase{"ReceiverFileByFile", "FTReceive", nullptr, nullptr, false},
                      StopCase{"SenderInASet", "FTSend", nullptr, nullptr, true},
                      StopCase{"SenderFileByFile", "FTSend", nullptr, nullptr, false},
                      StopCase{"ReceiverPlugInInASet", "FTReceive", "FTRD", "FTRP", true},
                      StopCase{"ReceiverPlugInFileByFile", "FTReceive", "FTRD", "FTRP", false},
                      StopCase{"SenderPlugInInASet", "FTSend", "FTSD", "FTSP", true},
                      StopCase{"SenderPlugInFileByFile", "FTSend", "FTSD", "FTSP", false}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ft_process
