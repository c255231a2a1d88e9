/*
 * Brings up and takes down a running connector for each sender test, and holds the helpers that
 * feed it. SetUp prepares the queue manager, the trace, the receiver double and the requester's
 * connection; a test then calls startConnector, which builds the configuration and starts the
 * dispatcher. Requests go out through send and their results come back through answer, both over
 * the connection in hpyl_ and sync_. TearDown stops the dispatcher before the things it works
 * with.
 */
#include "sender_fixture.h"

#include "model/yix_config_builder.h"
#include "synchronizer/tests/plugin_dispatcher.h"
#include "vela_test/far_client.h"
#include "wub_xml.h"

namespace wub_test {

namespace {

// Made once and never deleted, so the pointer put into the global parameters stays valid across
// test suites.
WUB_Compression* processCompressor() {
  static WUB_Compression* made = new WUB_Compression(1024000);
  return made;
}

// Replaces the two characters that may not stand raw in XML element text. It works from the input
// character by character, so the ampersand of a replacement is not escaped again.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void SenderTest::SetUpTestSuite() {
  ASSERT_EQ(WUB_Base::pluginInit(), WUB_Success);
  WUB_Base::globalParameters()->compressor = processCompressor();
}

void SenderTest::SetUp() {
  ReportingTest::SetUp();
  queueFolder_ = yix_test::prepareQueueManager("wubsender");
  setenv("PYL_FIXTURE_DIRECTORY", VELA_TEST_DATA_DIR "/tests/fixture_directory.txt", 1);
  yixIDGenerator::process().yixIDGenInit();
  trace_ = std::make_unique<SharedTrace>();
  receiver_ = std::make_unique<ReceiverDouble>("WUBSRECEIVER", "WUBSPEERSVC");
  hpyl_ = yix_test::connectClient("WUBSREQUESTER");
  ASSERT_NE(0u, hpyl_);
  sync_ = yix_test::localSync();
}

// The dispatcher ends first, while the receiver, library and queue manager it uses still exist. It
// may be gone already: tests that stop it themselves reset the pointer.
void SenderTest::TearDown() {
  if (dispatcher_) {
    dispatcher_->end(true);
    EXPECT_TRUE(dispatcher_->waitForEnd(30000));
    dispatcher_.reset();
  }
  if (receiver_) {
    EXPECT_EQ(receiver_->refusedPuts(), 0);
  }
  receiver_.reset();
  if (hpyl_) pylTerminate(&hpyl_);
  if (HasFailure() && trace_) {
    // The failing statuses the connector's routines gave, for the log.
    int shown = 0;
    for (const std::string& line : trace_->lines()) {
      // The count goes up only for lines that passed the two filters before it, so the limit means
      // 40 printed lines, not 40 lines looked at.
      if ((line.find("Exit Status: WUB_") == std::string::npos &&
           line.find("TID[") == std::string::npos && line.find("user data") == std::string::npos) ||
          line.find("WUB_Success") != std::string::npos || ++shown > 40) {
        continue;
      }
      std::printf("%s\n", line.c_str());
    }
  }
  trace_.reset();
  std::filesystem::remove_all(queueFolder_);
  ReportingTest::TearDown();
}

void SenderTest::startConnector(const Pairs& settings) {
  yixConfigData* values = yixConfigBuilder::newValues(nullptr);
  yixConfigBuilder::setPair(values, "BusinessServiceName", "WUBSOWN");
  for (const auto& [name, value] : settings) {
    yixConfigBuilder::setPair(values, name.c_str(), value.c_str());
  }
  // Each object is built on a raw pointer to the one before: element, parameters, library. The
  // fixture declares them in that order, so they are destroyed in reverse.
  parametersElement_.reset(yixConfigBuilder::make<yixSynchronizerConfig>("FT", values));
  parameters_ = std::make_unique<WUB_LDAPParameters>(parametersElement_.get());
  ASSERT_EQ(parameters_->loadParameters(), WUB_Success);
  library_ = std::make_unique<TransferTestLibrary>(parameters_.get());

  connector_ = yix_test::connector();
  config_ = &yix_test::dispatcher(
      *connector_, "DP",
      {{"WorkQueueCount", "0"}, {"OpMode", "Asynchronous"}, {"VelaEMS", "WUBSEMS"}});
  yix_test::server(*config_, "SP", {{"VelaBE", "WUBSSERVER"}});
  yix_test::client(*config_, "CP", {{"VelaClient", "WUBSCLIENT"}});
  element_ = yix_test::addPlugInSynchronizer(*config_, yix_test::inheritedValues(*config_));
  // An ASSERT inside the helper returns only from the helper; this wrapper makes its failure end
  // startConnector too.
  ASSERT_NO_FATAL_FAILURE(
      yix_test::startPlugInDispatcher(dispatcher_, config_, library_.get(), "WUBSSERVER"));
  // Tests dereference library_->last without a check, so wait until the plug-in is there.
  ASSERT_TRUE(pollUntil([this] { return library_->last.load() != nullptr; }))
      << testing::PrintToString(taken());
}

void SenderTest::send(const std::string& data) {
  vela_test::putFarRequest(hpyl_, sync_, "WUBSSVC", data);
}

std::string SenderTest::answer(int polls) {
  return vela_test::farResponse(hpyl_, sync_, {.polls = polls});
}

std::string SenderTest::request(const Pairs& values) {
  // Dotted names become nested elements, in the order given.
  std::string out = "<?xml version=\"1.0\" ?>\n<VelaFileTransfer>\n";
  // The parent elements open at the moment, outermost first. Source.Path then Source.Password
  // share one Source; Destination.UserID next closes it and opens Destination. A section's values
  // must be adjacent, or its element is opened a second time.
  std::vector<std::string> open;
  for (const auto& [name, value] : values) {
    std::vector<std::string> parts;
    size_t at = 0;
    // Collects all parts but the last: A.B.C gives parents A and B and the leaf C. A name without
    // a dot has no parents, so the next steps close whatever is open.
    for (size_t dot; (dot = name.find('.', at)) != std::string::npos; at = dot + 1) {
      parts.push_back(name.substr(at, dot - at));
    }
    std::string leaf = name.substr(at);
    size_t common = 0;
    while (common < open.size() && common < parts.size() && open[common] == parts[common]) {
      ++common;
    }
    while (open.size() > common) {
      out += "</" + open.back() + ">\n";
      open.pop_back();
    }
    for (size_t i = common; i < parts.size(); ++i) {
      out += "<" + parts[i] + ">\n";
      open.push_back(parts[i]);
    }
    out += "<" + leaf + ">" + escaped(value) + "</" + leaf + ">\n";
  }
  while (!open.empty()) {
    out += "</" + open.back() + ">\n";
    open.pop_back();
  }
  return out + "</VelaFileTransfer>\n";
}

std::filesystem::path SenderTest::writeFile(const std::string& name, const std::string& data) {
  std::filesystem::path path = files_.path() / name;
  // The name may hold folders, as in "in/a.bin", which are made here.
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the data is written out before the
  // path is returned.
  std::ofstream(path, std::ios::binary) << data;
  return path;
}

}  // namespace wub_test
