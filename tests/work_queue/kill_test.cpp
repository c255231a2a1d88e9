// A writer of the persistent work queue killed at a random point, five
// times: after each restart the opening scan finds every committed record
// once, in its partition, and nothing of the unit that was in progress.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "pyl/pyl.h"
#include "shared/shared_state.h"
#include "vela_test/peer_processes.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_transaction.h"

namespace {

constexpr int kRecords = 1000;
constexpr int kRounds = 5;

std::vector<uint8_t> tidOf(int round, int number) {
  std::vector<uint8_t> tid(kYixIdLength, 0);
  std::snprintf(reinterpret_cast<char*>(tid.data()), tid.size(), "R%d-%d", round, number);
  return tid;
}

// The last "committed N" a writer printed; 0 for none.
int lastCommitted(const std::string& output) {
  int last = 0;
  for (size_t at = output.find("committed "); at != std::string::npos;
       at = output.find("committed ", at + 1))
    last = std::atoi(output.c_str() + at + 10);
  return last;
}

// The test's own connection to the work queue's queue manager.
bool connectReader(HPYL* hpyl) {
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  std::snprintf(def.Name, sizeof def.Name, "YIXWQCLIENT2");
  return pylClientInitialize(&def, hpyl) != 0;
}

class WorkQueueKill : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/yixwq-kill-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
    setenv("PYLDIREXITS", "pyltestfixdir", 1);
    setenv("PYL_FIXTURE_DIRECTORY", VELA_TEST_DATA_DIR "/fixture_directory.txt", 1);
    setenv("PYLNODENAME", "YIXWQNODE", 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    peers_.emplace(folder_);
  }
  void TearDown() override {
    peers_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::string folder_;
  std::optional<vela_test::PeerProcesses> peers_;
};

TEST_F(WorkQueueKill, CommittedRecordsSurviveAKilledWriterOnce) {
  std::random_device seedSource;
  const unsigned seed = seedSource();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> stopAt(1, kRecords / 10 - 1);
  std::vector<int> committed(kRounds + 1, 0);
  for (int round = 1; round <= kRounds; ++round) {
    const std::string tag = "writer" + std::to_string(round);
    const int target = stopAt(random) * 10;
    const pid_t writer =
        peers_->start(tag, {WQ_WRITER, std::to_string(round), std::to_string(kRecords)});
    ASSERT_TRUE(peers_->waitForOutput(writer, tag, "committed " + std::to_string(target) + "\n",
                                      std::chrono::seconds(120)))
        << "seed " << seed << ": " << peers_->output(tag);
    kill(writer, SIGKILL);
    const int status = peers_->finish(writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << peers_->output(tag);
    const int printed = lastCommitted(peers_->output(tag));

    HPYL hpyl = 0;
    ASSERT_TRUE(connectReader(&hpyl));
    yixStorageDescriptor descriptor("KILLQ", true, 8, 0);
    yixStorage storage(&descriptor);
    ASSERT_EQ(0, storage.open(hpyl));
    // The writer may have committed one unit after its last line.
    int found = 0;
    while (found < kRecords && descriptor.references(tidOf(round, found).data()) > 0) ++found;
    EXPECT_EQ(0, found % 10) << "seed " << seed << ", round " << round;
    EXPECT_GE(found, printed);
    EXPECT_LE(found, printed + 10);
    committed[round] = found;
    int total = 0;
    for (int r = 1; r <= round; ++r) {
      for (int i = 0; i < kRecords; ++i) {
        const std::vector<uint8_t> tid = tidOf(r, i);
        const int references = descriptor.references(tid.data());
        ASSERT_EQ(i < committed[r] ? 1 : 0, references)
            << "seed " << seed << ", round " << round << ", record R" << r << "-" << i;
      }
      total += committed[r];
      // Each record sits in the partition the registry names.
      for (int i : {0, committed[r] / 2, committed[r] - 1}) {
        yixPlugInData probe(tidOf(r, i).data(), 30);
        ASSERT_EQ(0, storage.peek_first(hpyl, &probe, kYixSelectTid)) << "R" << r << "-" << i;
        EXPECT_EQ(1024u, probe.getUserDataLength());
        EXPECT_EQ(descriptor.peek(probe.mid()), storage.peekPartition());
      }
    }
    int loads = 0;
    for (int p = 0; p < 8; ++p) loads += descriptor.load(p);
    EXPECT_EQ(total, loads);
    storage.close(hpyl);
    pylTerminate(&hpyl);
  }
}

// A transaction written outside a unit of work that leaves its flush to a
// later durable commit is in the log when the write returns: the writer
// killed right after it leaves every record, and no flush ran for them;
// one that waits costs a flush a record.
TEST_F(WorkQueueKill, AWriteThatFlushesLaterOutlivesAKilledWriterWithoutAFlush) {
  constexpr int kWrites = 20;
  struct Case {
    const char* flush;
    uint64_t flushesPerWrite;
  };
  for (const Case& c : {Case{"wait", 1}, Case{"later", 0}}) {
    const std::string qmgrs = folder_ + "/" + c.flush;
    std::filesystem::create_directory(qmgrs);
    setenv("PYLMQS_QMGRDIR", qmgrs.c_str(), 1);
    // A first writer defines the queues (each definition is flushed) and
    // ends; the second one's flushes are its writes'.
    const std::string tag = std::string("alone-") + c.flush;
    ASSERT_EQ(0, peers_->finish(peers_->start(tag + "-open", {WQ_WRITER, "alone", "0", c.flush})))
        << peers_->output(tag + "-open");
    const mqs::SharedState counts(qmgrs + "/QMT.sync");
    const uint64_t before = counts.flushes();
    const pid_t writer = peers_->start(tag, {WQ_WRITER, "alone", std::to_string(kWrites), c.flush});
    ASSERT_TRUE(peers_->waitForOutput(writer, tag, "written " + std::to_string(kWrites) + "\n",
                                      std::chrono::seconds(60)))
        << peers_->output(tag);
    EXPECT_EQ(counts.flushes() - before, kWrites * c.flushesPerWrite) << c.flush;
    kill(writer, SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(peers_->finish(writer))) << peers_->output(tag);

    HPYL hpyl = 0;
    ASSERT_TRUE(connectReader(&hpyl));
    yixStorageDescriptor descriptor("ALONEQ", true, 4, 0);
    yixStorage storage(&descriptor);
    ASSERT_EQ(0, storage.open(hpyl));
    for (int i = 0; i < kWrites; ++i) {
      std::vector<uint8_t> tid(kYixIdLength, 0);
      std::snprintf(reinterpret_cast<char*>(tid.data()), tid.size(), "A%d", i);
      EXPECT_EQ(1, descriptor.references(tid.data())) << c.flush << " A" << i;
      yixTransaction stored(tid.data());
      ASSERT_EQ(0, storage.peek_first(hpyl, &stored, kYixSelectTid)) << c.flush << " A" << i;
      EXPECT_EQ(uint32_t{yixXactRequest}, stored.getStatus()) << c.flush << " A" << i;
    }
    storage.close(hpyl);
    pylTerminate(&hpyl);
  }
}

}  // namespace
