// The base of the control exchange: state words, the request expiry, the
// error texts and the document helpers over a standalone document.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "yixshr/yix_base_connector.h"

namespace {

class Probe : public BaseConnector {
 public:
  using BaseConnector::ProcessError;
  using BaseConnector::setXMLVelaMessage;
  using BaseConnector::XMLGetString;
  using BaseConnector::XMLSetString;
};

class ControlDocuments : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const ZEMINITOPT init{ZEMINITOPT_SIGNATURE, 1, ZEMINITOPT_STANDALONE};
    ASSERT_EQ(zemInitialize(&init, nullptr), 1);
  }
  static void TearDownTestSuite() { zemTerminate(nullptr, nullptr); }
  void SetUp() override {
    ASSERT_EQ(zemCreateMessage("YIXC_Control_Request", nullptr, nullptr, &document_), 1);
  }
  void TearDown() override { zemCloseHandle(&document_, nullptr, nullptr); }

  Probe probe_;
  ZEMHANDLE document_ = nullptr;
};

TEST(StateWords, WrittenAndReadBack) {
  const char* words[] = {"Unknown", "Start",   "Run",   "Suspend", "Stop",
                         "Failed",  "Restart", "Fatal", "Unknown"};
  for (int32_t state = 0; state <= 8; ++state) {
    EXPECT_STREQ(yixStateWord(state), words[state]) << state;
    EXPECT_EQ(yixStateValue(words[state]), state >= 1 && state <= 7 ? state : 0);
  }
  EXPECT_STREQ(yixStateWord(-3), "Unknown");
  EXPECT_EQ(yixStateValue("run"), 0);  // case-sensitive
  EXPECT_EQ(yixStateValue(nullptr), 0);
}

TEST(RequestExpiry, IsTheWaitInSecondsLessTwo) {
  EXPECT_EQ(yixRequestExpiry(10000), 8);
  EXPECT_EQ(yixRequestExpiry(1000), -1);
  EXPECT_EQ(yixRequestExpiry(30), -2);
  EXPECT_EQ(yixRequestExpiry(2999), 0);
}

TEST(BaseTexts, SettersSayWhetherSomethingIsStored) {
  Probe probe;
  EXPECT_FALSE(probe.SetNode(""));
  EXPECT_STREQ(probe.GetNode(), "");
  EXPECT_TRUE(probe.SetNode("host1"));
  EXPECT_FALSE(probe.SetNode(nullptr));
  EXPECT_TRUE(probe.SetType("SAP"));
  EXPECT_STREQ(probe.GetType(), "SAP");
  EXPECT_TRUE(probe.SetStatusErrorText("kept"));
  EXPECT_FALSE(probe.SetStatusErrorText(nullptr));
  EXPECT_STREQ(probe.GetStatusErrorText(), "kept");
}

TEST(BaseErrors, EveryCategoryHasItsPrefix) {
  const std::pair<int32_t, const char*> cases[] = {{101, "Internal error: m\n"},
                                                   {102, "Configuration error: m\n"},
                                                   {104, "Operational error: m\n"},
                                                   {7, "Configuration error: m\n"}};
  for (auto [code, text] : cases) {
    Probe probe;
    probe.ProcessError("m", code);
    EXPECT_EQ(probe.GetErrorCode(), code);
    EXPECT_STREQ(probe.GetStatusErrorText(), text);
  }
}

TEST(BaseErrors, AMessagingErrorAddsItsResultLine) {
  HPYL none = 0;
  ASSERT_EQ(pylTerminate(&none), 0);
  Probe probe;
  probe.ProcessError("Failed to put the request.", YIXC_VELA_ERROR);
  const std::string text = probe.GetStatusErrorText();
  ASSERT_EQ(text.rfind("Vela error: Failed to put the request.\n  Error(", 0), 0u) << text;
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find("\n  ", text.find("\n  ") + 1), std::string::npos) << "one result line";
}

TEST_F(ControlDocuments, ASeriesStopsAtItsFirstFailure) {
  bool ok = true;
  probe_.XMLSetString(document_, "Name", "YixConA", -1, &ok);
  probe_.XMLSetString(nullptr, "Action", "CONNECTOR_STATUS", -1, &ok);
  EXPECT_FALSE(ok);
  probe_.XMLSetString(document_, "Action", "CONNECTOR_STATUS", -1, &ok);
  EXPECT_EQ(probe_.GetErrorCode(), YIXC_XML_ERROR);
  const std::string text = probe_.GetStatusErrorText();
  EXPECT_EQ(text.rfind("Vela XML: Problem setting string: Action - CONNECTOR_STATUS.\n  ", 0), 0u)
      << text;
  EXPECT_NE(text.find("\n  OpType ("), std::string::npos) << text;
  KString* action = nullptr;
  EXPECT_FALSE(probe_.XMLGetString(document_, "Action", &action));
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->IsEmpty());
  EXPECT_EQ(
      std::string(probe_.GetStatusErrorText()).rfind("Vela XML: Problem retrieving: Action.", 0),
      0u);
  KString* name = action;
  EXPECT_TRUE(probe_.XMLGetString(document_, "Name", &name));
  EXPECT_STREQ(*name, "YixConA");
  delete action;
}

TEST_F(ControlDocuments, ADocumentTravelsAsTerminatedStringData) {
  bool ok = true;
  probe_.XMLSetString(document_, "Name", "YixConA", -1, &ok);
  probe_.XMLSetString(document_, "Action", "STOP_CONNECTOR", -1, &ok);
  ASSERT_TRUE(ok);
  PYLMSG message = yixDefaultMessage();
  ASSERT_TRUE(probe_.setXMLVelaMessage(document_, &message));
  ASSERT_NE(message.MsgBuffer.pBuffer, nullptr);
  const char* data = static_cast<const char*>(message.MsgBuffer.pBuffer);
  EXPECT_EQ(message.MsgBuffer.Status, 0u);
  EXPECT_EQ(static_cast<size_t>(message.MsgLen), std::strlen(data));
  EXPECT_EQ(message.MsgBuffer.BufLen, static_cast<uint32_t>(message.MsgLen));
  const std::string text = data;
  EXPECT_NE(text.find("<Name>YixConA</Name>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Action>STOP_CONNECTOR</Action>"), std::string::npos) << text;
  EXPECT_NE(text.find("<YIXC_Control_Request"), std::string::npos) << text;
  yixReleaseMessageData(&message);
  EXPECT_EQ(message.MsgBuffer.pBuffer, nullptr);
  EXPECT_FALSE(probe_.setXMLVelaMessage(nullptr, &message));
  EXPECT_EQ(message.MsgLen, 0);
}

}  // namespace
