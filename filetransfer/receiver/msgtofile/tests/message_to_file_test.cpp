// The message-to-file server inside a real dispatcher: a far client's
// messages written one after the other into numbered files, the three
// end-of-file rules, the answer to a request, the configuration errors and
// a restart of the server from its checkpoint.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ftserver/tests/folder_sync_counts.h"
#include "ftserver/tests/transfer_record_stores.h"
#include "output_syncs.h"
#include "server_fixture.h"
#include "vela_test/trace_capture.h"
#include "wub_message_to_file_server.h"

namespace wub_test {
namespace {

// Files by name, with their bytes.
using Files = std::vector<std::pair<std::string, std::string>>;

class MessageToFileTest : public ServerTest<MessageToFileTestPlugIn> {
 protected:
  void start(const char* filename, const char* method, const char* count) {
    Pairs pairs = {{"Filename", filename}, {"Path", outPath_}, {"EndOfFileCount", count}};
    if (method) pairs.emplace_back("EndOfFileMethod", method);
    startDispatcher(pairs);
  }
  // The server goes as the plug-in's end leaves it, and a new one starts
  // from the checkpoint, with meanwhile done between.
  WUB_Status restart(const std::function<void()>& meanwhile) {
    WUB_Status restarted = WUB_Incomplete;
    plugIn().run([&](ServerTestPlugIn& p) {
      auto& server = plugIn().server();
      server.reset();
      meanwhile();
      server = std::make_unique<WUB_MessageToFileServer>(&p, p.parameters());
      restarted = server->setupRequest();
    });
    return restarted;
  }
  // The messages as datagrams, one after the other, all handled.
  void sendAll(const std::vector<std::string>& messages) {
    const int before = plugIn().dispatched();
    for (const std::string& m : messages) sendDatagram(m);
    ASSERT_TRUE(dispatched(before + static_cast<int>(messages.size())));
  }
};

TEST_F(MessageToFileTest, CountClosesAFileAfterItsMessages) {
  start("out###.dat", "count", "3");
  ASSERT_EQ(plugIn().setupStatus(), WUB_Success);
  sendAll({"m1", "m2", "m3", "m4", "m5", "m6", "m7"});
  EXPECT_EQ(contents(path("out001.dat")), "m1m2m3");
  EXPECT_EQ(contents(path("out002.dat")), "m4m5m6");
  EXPECT_EQ(names(), (std::vector<std::string>{"out001.dat", "out002.dat", "out003.dat"}));
}

TEST_F(MessageToFileTest, TheCounterGoesBackToOneAfterItsLargestValue) {
  start("out#.dat", "Count", "1");
  std::vector<std::string> messages;
  for (int i = 1; i <= 11; ++i) messages.push_back("m" + std::to_string(i));
  sendAll(messages);
  EXPECT_EQ(names().size(), 9u);
  EXPECT_EQ(contents(path("out1.dat")), "m10");
  EXPECT_EQ(contents(path("out2.dat")), "m11");
  EXPECT_EQ(contents(path("out3.dat")), "m3");
  EXPECT_EQ(contents(path("out9.dat")), "m9");
}

TEST_F(MessageToFileTest, AnEmptyMessageIsCountedAndClosesTheFile) {
  start("n##.dat", "NullMessage", "0");
  ASSERT_EQ(plugIn().setupStatus(), WUB_Success);
  // The plug-in base turns an empty request away, so the empty message is
  // handed to the server on a transaction of the plug-in's own.
  const auto empty = [&] {
    uint32_t counted = 99;
    plugIn().run([&](ServerTestPlugIn& p) {
      uint8_t tid[24] = {};
      ASSERT_EQ(p.createOutboundTID(tid), WUB_Success);
      plugIn().server()->processDatagram(tid, nullptr, 0);
      counted = plugIn().server()->checkpoint().currentMessageCount;
    });
    return counted;
  };
  sendAll({"a", "b"});
  EXPECT_EQ(empty(), 0u);
  EXPECT_EQ(contents(path("n01.dat")), "ab");
  sendAll({"c"});
  EXPECT_EQ(empty(), 0u);
  EXPECT_EQ(contents(path("n02.dat")), "c");
  EXPECT_EQ(names(), (std::vector<std::string>{"n01.dat", "n02.dat"}));
}

TEST_F(MessageToFileTest, TimeClosesAFileThatReceivedMessagesWhenTheMinutesPass) {
  start("t##.dat", "Time", "5");
  ASSERT_EQ(plugIn().setupStatus(), WUB_Success);
  clockAhead() += 301;
  // An empty interval closes nothing and arms the timer again.
  const int rounds = plugIn().dispatched();
  plugIn().run([](ServerTestPlugIn&) {});
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(plugIn().dispatched(), rounds);
  sendAll({"a", "b"});
  clockAhead() += 301;
  EXPECT_TRUE(pollUntil([&] { return contents(path("t01.dat")) == "ab"; }));
  sendAll({"c"});
  EXPECT_EQ(names(), (std::vector<std::string>{"t01.dat", "t02.dat"}));
}

TEST_F(MessageToFileTest, ARequestIsAnsweredWithItsOwnData) {
  start("req.dat", "Count", "2");
  sendRequest("question one");
  std::string got;
  ASSERT_TRUE(answer(&got));
  EXPECT_EQ(got, "question one");
  sendRequest("question two");
  ASSERT_TRUE(answer(&got));
  EXPECT_EQ(got, "question two");
  EXPECT_EQ(contents(path("req.dat")), "question onequestion two");
}

TEST_F(MessageToFileTest, ABadConfigurationStopsThePlugInAtSetUp) {
  struct Case {
    const char* filename;
    const char* method;
    const char* count;
    WUB_Status status;
  };
  const Case cases[] = {
      {"out###.dat", "Sometimes", "3", WUB_InvalidEOFMethod},
      {"out###.dat", "Count", "0", WUB_InvalidEOFCount},
      {"out###.dat", "Time", "-1", WUB_InvalidEOFCount},
      {"out##########.dat", "Count", "3", WUB_InvalidLDAPParameterValue},
      {"", "Count", "3", WUB_ParameterValueMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.count + " " + c.filename);
    start(c.filename, c.method, c.count);
    EXPECT_EQ(library_.lastSetup.load(), c.status);
    stopDispatcher();
  }
}

TEST_F(MessageToFileTest, ARestartTakesOverItsFileOnlyWhenItHoldsTheCheckpointedBytes) {
  struct Case {
    const char* filename;  // its first file is <letter>01.dat
    // What happened to the first file while no server ran.
    std::function<void(const std::string& file)> meanwhile;
    Files after;       // the files once the next message is written
    const char* said;  // what the restart says after the file's name, or null
  };
  const Case cases[] = {
      {"a##.dat", [](const std::string&) {}, {{"a01.dat", "m1m2m3m4m5"}}, nullptr},
      // A message's bytes whose checkpoint was not stored: cut back.
      {"b##.dat",
       [](const std::string& f) { std::ofstream(f, std::ios::app) << "xx"; },
       {{"b01.dat", "m1m2m3m4m5"}},
       nullptr},
      // The last bytes never reached the disk: no zeros in their place.
      {"c##.dat",
       [](const std::string& f) { std::filesystem::resize_file(f, 4); },
       {{"c01.dat", "m1m2"}, {"c02.dat", "m4m5"}},
       "\" holds 4 bytes, checkpoint 6 bytes, next file begun"},
      {"d##.dat",
       [](const std::string& f) { std::filesystem::remove(f); },
       {{"d02.dat", "m4m5"}},
       "\" is gone, next file begun"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filename);
    std::optional<vela_test::TraceCapture> trace(std::in_place);
    start(c.filename, "Count", "10");
    sendAll({"m1", "m2", "m3"});
    const std::string first = path(std::string(1, c.filename[0]) + "01.dat");
    ASSERT_EQ(restart([&] { c.meanwhile(first); }), WUB_Success);
    sendAll({"m4", "m5"});
    plugIn().run([&](ServerTestPlugIn&) { plugIn().server()->endFile(); });
    stopDispatcher();
    Files found;
    for (const std::string& name : names())
      if (name[0] == c.filename[0]) found.emplace_back(name, contents(path(name)));
    EXPECT_EQ(found, c.after);
    const std::string said = c.said ? "\"" + first + c.said : "next file begun";
    bool saw = false;
    for (const std::string& line : trace->lines()) saw |= line.find(said) != std::string::npos;
    EXPECT_EQ(saw, c.said != nullptr) << said;
  }
}

// The output file's data syncs and the checkpoint stores, in the order the
// plug-in's thread made them.
class DiskOrder {
 public:
  struct Step {
    bool stored;          // a checkpoint stored, else a data sync of an output file
    std::string file;     // the file synced, or the checkpoint's current file
    uint32_t bytes;       // the file's size at its sync, or the checkpoint's count of bytes
    uint32_t messages;    // the checkpoint's messages in its file
    int folderSyncs = 0;  // folders the thread synced before the store
  };
  // failSync: which of the output's data syncs fails with EIO (from 1; 0 none).
  DiskOrder(const std::string& folder, int failSync)
      : syncs_(dataSyncHook(),
               [this, folder, failSync](int fd) {
                 const std::string name =
                     std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
                 struct stat seen {};
                 if (name.rfind(folder + "/", 0) != 0 || fstat(fd, &seen) != 0) return 0;
                 const std::string file = name.substr(folder.size() + 1);
                 add({false, file, static_cast<uint32_t>(seen.st_size), 0});
                 return ++outputSyncs_ == failSync ? EIO : 0;
               }),
        stores_(storeHook(), [this](unsigned long, const void* data, unsigned int length) {
          WUB_M2FCheckpoint r;
          if (length != WUB_M2F_CHECKPOINT_SIZE ||
              WUB_DecodeM2FCheckpoint(static_cast<const uint8_t*>(data), length, &r) != WUB_Success)
            return;
          add({true, r.constructedFilename, r.totalDataBytesWritten, r.currentMessageCount,
               folderSyncs()});
        }) {}
  std::vector<Step> steps() {
    std::lock_guard<std::mutex> lock(mutex_);
    return steps_;
  }

 private:
  void add(Step step) {
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.push_back(std::move(step));
  }
  std::mutex mutex_;
  std::vector<Step> steps_;
  std::atomic<int> outputSyncs_{0};
  ScopedWrapHook<SyncSignature> syncs_;
  ScopedWrapHook<StoreSignature> stores_;
};

TEST_F(MessageToFileTest, EachMessageIsOnTheDiskBeforeItsCheckpointCountsIt) {
  start("o##.dat", "Count", "2");
  int folders = 0;
  plugIn().run([&](ServerTestPlugIn&) { folders = folderSyncs(); });
  DiskOrder order(outPath_, 0);
  sendAll({"m1", "m2", "m3", "m4", "m5"});
  std::optional<DiskOrder::Step> synced;
  int counted = 0;
  for (const DiskOrder::Step& step : order.steps()) {
    if (!step.stored) {
      synced = step;
      continue;
    }
    if (step.messages == 0) continue;  // a file's end: nothing new to count
    ++counted;
    SCOPED_TRACE(step.file + " message " + std::to_string(step.messages));
    // Synced since the last store, at the size the checkpoint counts.
    ASSERT_TRUE(synced.has_value());
    EXPECT_EQ(synced->file, step.file);
    EXPECT_EQ(synced->bytes, step.bytes);
    synced.reset();
    // A new file's name is durable before its first checkpoint.
    EXPECT_TRUE(step.messages != 1 || step.folderSyncs > folders);
    folders = step.folderSyncs;
  }
  EXPECT_EQ(counted, 5);
  EXPECT_EQ(contents(path("o03.dat")), "m5");
}

TEST_F(MessageToFileTest, AFailedSyncRejectsTheMessageAndStoresNoCheckpointForIt) {
  std::optional<vela_test::TraceCapture> trace(std::in_place);
  start("f##.dat", "Count", "10");
  DiskOrder order(outPath_, 2);
  sendAll({"m1", "m2", "m3"});
  std::vector<uint32_t> counts;
  int syncs = 0;
  for (const DiskOrder::Step& step : order.steps()) {
    if (step.stored) counts.push_back(step.messages);
    syncs += !step.stored;
    // The failed sync is followed by the next message's, no store between.
    EXPECT_FALSE(syncs == 2 && step.stored);
  }
  EXPECT_EQ(syncs, 3);
  EXPECT_EQ(counts, (std::vector<uint32_t>{1, 2}));
  stopDispatcher();
  // Rejected through the shell, the failure naming the file and its errno.
  const auto saw = [&](const std::string& text) {
    return std::count_if(trace->lines().begin(), trace->lines().end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_EQ(saw("jettison code A0000067"), 1);
  EXPECT_GE(saw("Error Value \"" + path("f01.dat") + "\""), 1);
  EXPECT_GE(saw("Errno \"" + std::to_string(EIO) + "\""), 1);
}

// The message whose sync failed comes again, as a rejected message does:
// the file holds it once, and the checkpoints count it once.
TEST_F(MessageToFileTest, AMessageWhoseSyncFailedIsWrittenOnceWhenItComesAgain) {
  start("g##.dat", "Count", "10");
  DiskOrder order(outPath_, 2);
  sendAll({"m1", "m2"});
  EXPECT_EQ(contents(path("g01.dat")), "m1");
  sendAll({"m2", "m3"});
  EXPECT_EQ(contents(path("g01.dat")), "m1m2m3");
  std::vector<std::pair<uint32_t, uint32_t>> counted;
  for (const DiskOrder::Step& step : order.steps())
    if (step.stored) counted.emplace_back(step.messages, step.bytes);
  EXPECT_EQ(counted, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 2}, {2, 4}, {3, 6}}));
}

TEST_F(MessageToFileTest, ARestartWithAnotherFilenameBeginsANewFileAtOne) {
  start("r##.dat", "Count", "10");
  sendAll({"m1", "m2", "m3"});
  auto changed = yixConfigBuilder::make<yixSynchronizerConfig>(
      "P2", yixConfigBuilder::newValues(yixConfigBuilder::valuesOf(*config_)));
  for (const auto& [name, value] : Pairs{{"Filename", "s##.dat"},
                                         {"Path", outPath_},
                                         {"EndOfFileCount", "10"},
                                         {"EndOfFileMethod", "Count"},
                                         {"BusinessServiceName", "RECEIVER"}})
    yixConfigBuilder::setPair(yixConfigBuilder::valuesOf(*changed), name.c_str(), value.c_str());
  WUB_LDAPParameters parameters(changed);
  ASSERT_EQ(parameters.loadParameters(), WUB_Success);
  WUB_Status restarted = WUB_Incomplete;
  uint32_t counter = 0;
  plugIn().run([&](ServerTestPlugIn& p) {
    auto& server = plugIn().server();
    server.reset();
    server = std::make_unique<WUB_MessageToFileServer>(&p, &parameters);
    restarted = server->setupRequest();
    counter = server->checkpoint().filenameCounter;
  });
  ASSERT_EQ(restarted, WUB_Success);
  EXPECT_EQ(counter, 1u);
  sendAll({"n1"});
  plugIn().run([&](ServerTestPlugIn&) { plugIn().server().reset(); });
  EXPECT_EQ(contents(path("s01.dat")), "n1");
  EXPECT_EQ(contents(path("r01.dat")), "m1m2m3");
  delete changed;
}

}  // namespace
}  // namespace wub_test
