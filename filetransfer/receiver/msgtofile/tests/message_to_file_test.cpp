// The message-to-file server inside a real dispatcher: a far client's
// messages written one after the other into numbered files, the three
// end-of-file rules, the answer to a request, the configuration errors and
// a restart of the server from its checkpoint.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server_fixture.h"
#include "wub_message_to_file_server.h"

namespace wub_test {
namespace {

class MessageToFileTest : public ServerTest<MessageToFileTestPlugIn> {
 protected:
  void start(const char* filename, const char* method, const char* count) {
    Pairs pairs = {{"Filename", filename}, {"Path", outPath_}, {"EndOfFileCount", count}};
    if (method) pairs.emplace_back("EndOfFileMethod", method);
    startDispatcher(pairs);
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
  sendAll({"a", "b", ""});
  EXPECT_EQ(contents(path("n01.dat")), "ab");
  uint32_t counted = 99;
  plugIn().run(
      [&](ServerTestPlugIn&) { counted = plugIn().server()->checkpoint().currentMessageCount; });
  EXPECT_EQ(counted, 0u);
  sendAll({"c", ""});
  EXPECT_EQ(contents(path("n02.dat")), "c");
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.count + " " + c.filename);
    start(c.filename, c.method, c.count);
    EXPECT_EQ(plugIn().setupStatus(), c.status);
    stopDispatcher();
  }
}

TEST_F(MessageToFileTest, ARestartAppendsToTheFileOfItsCheckpoint) {
  start("r##.dat", "Count", "10");
  sendAll({"m1", "m2", "m3"});
  WUB_Status restarted = WUB_Incomplete;
  // The server goes as the plug-in's end leaves it, and a new one starts
  // from the checkpoint.
  plugIn().run([&](ServerTestPlugIn& p) {
    auto& server = plugIn().server();
    server.reset();
    server = std::make_unique<WUB_MessageToFileServer>(&p, p.parameters());
    restarted = server->setupRequest();
  });
  ASSERT_EQ(restarted, WUB_Success);
  sendAll({"m4"});
  plugIn().run([&](ServerTestPlugIn&) { plugIn().server()->endFile(); });
  EXPECT_EQ(contents(path("r01.dat")), "m1m2m3m4");
  EXPECT_EQ(names(), std::vector<std::string>{"r01.dat"});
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
