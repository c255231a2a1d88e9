// The control client over the connector configuration of the LDIF store:
// construction by name, the request documents it writes and its checks of
// status and acknowledgement answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "connector_directory.h"
#include "control_documents.h"
#include "yixshr/configuration_data.h"
#include "yixshr/yix_client_connector.h"
#include "zemrhf/zemrhf.h"

namespace {

using yix_test::Backend;

// The using-declarations make these three steps public, so the tests can run them on prepared
// messages without any connection.
class Probe : public ClientConnector {
 public:
  using ClientConnector::CheckResponse;
  using ClientConnector::CheckStatus;
  using ClientConnector::GenerateMessage;
  // The client ends the thread's XML library when destroyed; a probe
  // starts it, as a conversation does.
  explicit Probe(const char* name) : ClientConnector(name) {
    const ZEMINITOPT init{ZEMINITOPT_SIGNATURE, 1, ZEMINITOPT_STANDALONE};
    zemInitialize(&init, nullptr);
  }
};

using yix_test::component;
using yix_test::element;
using yix_test::messageOf;

// A status answer whose own fields are all present. `dispatchers` is finished XML placed inside
// the root element, or "" for a connector without dispatchers.
std::string statusOf(const std::string& name, const std::string& dispatchers) {
  return element("Connector_Status",
                 element("Name", name) + element("State", "Run") + element("Node", "hostA") +
                     element("Error_Text", "all well") + element("Type", "Unknown") + dispatchers);
}

class ControlClient : public testing::Test {
 protected:
  void SetUp() override { directory_ = yix_test::makePlainConnectorDirectory(Backend::File); }

  // The field of a parsed request, "" when missing.
  static std::string field(ZEMHANDLE document, const char* name) {
    // A missing field and an empty one both give "", so a test that expects "" accepts either. The
    // text is returned as a copy and can outlive the document.
    const char* text = nullptr;
    if (!zemGetString(document, name, &text, nullptr, nullptr, nullptr) || !text) return "";
    return text;
  }

  std::unique_ptr<yix_test::ConnectorDirectory> directory_;
};

TEST_F(ControlClient, TheNameWithOrWithoutItsPrefixSelectsTheSameConnector) {
  // The short form is completed with the prefix "YixCon", so "1" and "YixCon1" lead to the same
  // entry.
  for (const char* name : {"1", "YixCon1"}) {
    Probe client(name);
    EXPECT_EQ(client.GetErrorCode(), 0) << name << client.GetStatusErrorText();
    ASSERT_NE(client.getConfig(), nullptr) << name;
    EXPECT_STREQ(client.getConfig()->getName(), "YixCon1");
  }
}

TEST_F(ControlClient, AnUnknownConnectorIsReportedByConnect) {
  Probe client("None");
  // The constructor does not throw for a name it cannot find; it keeps error 102, and Connect
  // later fails and prints the reason. The prefix is added here too, which is why the text speaks
  // of 'YixConNone'.
  EXPECT_EQ(client.GetErrorCode(), 102);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(client.Connect(1000, "ControlClient"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error: Problem accessing connector.\n Configuration error: Failed to setup connector "
            "object\n  Connector configuration 'YixConNone' missing in directory\n");
}

TEST_F(ControlClient, CommandBeforeConnectIsRefusedSilently) {
  Probe client("1");
  testing::internal::CaptureStdout();
  // The return value is the only sign of the refusal: nothing is printed and the error code stays
  // 0.
  EXPECT_FALSE(client.Command(YIXC_STOP_CONNECTOR, 1000, "", ""));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(client.GetErrorCode(), 0);
}

TEST_F(ControlClient, RequestsCarryTheWordsOfTheirLevel) {
  // One request and the words expected at its three nesting levels. "" stands for a level that
  // carries no action.
  struct Case {
    int32_t action;
    const char* dispatcher;
    const char* component;
    const char* main;
    const char* dispatcherAction;
    const char* componentAction;
  };
  // Each outer level only points inward, and the innermost one names the real action. Action 18
  // for "D" and "P" writes DISPATCHER_CONTROL at the top, COMPONENT_CONTROL in the dispatcher and
  // PAUSE_COMPONENT in the component.
  const Case cases[] = {
      {10, nullptr, nullptr, "STOP_CONNECTOR", "", ""},
      {11, nullptr, nullptr, "CONNECTOR_STATUS", "", ""},
      {13, "D", nullptr, "DISPATCHER_CONTROL", "PAUSE_DISPATCHER", ""},
      {15, "D", nullptr, "DISPATCHER_CONTROL", "START_DISPATCHER", ""},
      {18, "D", "P", "DISPATCHER_CONTROL", "COMPONENT_CONTROL", "PAUSE_COMPONENT"},
      {20, nullptr, nullptr, "RUN_GARBAGE", "", ""},
  };
  for (const Case& c : cases) {
    Probe client("1");
    PYLMSG message = yixDefaultMessage();
    ASSERT_TRUE(client.GenerateMessage(c.action, &message, "YixCon1", c.dispatcher, c.component))
        << c.action << client.GetStatusErrorText();
    ZEMHANDLE document = nullptr;
    ASSERT_EQ(zemParseVelaMessage(&message, 0, nullptr, &document), 1) << c.action;
    EXPECT_EQ(field(document, "Name"), "YixCon1");
    EXPECT_EQ(field(document, "Action"), c.main) << c.action;
    EXPECT_EQ(field(document, "Dispatcher.Action"), c.dispatcherAction) << c.action;
    // A name that was not given must not turn up in the document, so null is compared as "".
    EXPECT_EQ(field(document, "Dispatcher.Name"), c.dispatcher ? c.dispatcher : "");
    EXPECT_EQ(field(document, "Dispatcher.Component.Action"), c.componentAction) << c.action;
    EXPECT_EQ(field(document, "Dispatcher.Component.Name"), c.component ? c.component : "");
    // Document and message data are released in every round, since the next case starts with new
    // ones.
    zemCloseHandle(&document, nullptr, nullptr);
    yixReleaseMessageData(&message);
  }
}

TEST_F(ControlClient, APurgeNeedsNoNameAStopDoes) {
  Probe client("1");
  PYLMSG message = yixDefaultMessage();
  EXPECT_TRUE(client.GenerateMessage(YIXC_RUN_GARBAGE, &message, "", nullptr, nullptr));
  yixReleaseMessageData(&message);
  // The same empty name that the purge accepts makes a stop fail with 101, before any message is
  // sent.
  EXPECT_FALSE(client.GenerateMessage(YIXC_STOP_CONNECTOR, &message, "", nullptr, nullptr));
  EXPECT_EQ(client.GetErrorCode(), 101);
  EXPECT_STREQ(client.GetStatusErrorText(), "Internal error: Problem creating message.\n");
  // An action number outside the known ones is refused even though a connector name is given.
  EXPECT_FALSE(client.GenerateMessage(21, &message, "YixCon1", nullptr, nullptr));
}

TEST_F(ControlClient, AStatusAnswerFillsTheConfiguration) {
  Probe client("1");
  // D1 holds more entries than are counted: a list is read up to its first entry without a name,
  // so S4 behind the unnamed server is dropped. D2 carries nothing but its name, which is enough
  // for it to be listed.
  const std::string answer = statusOf(
      "YixCon1",
      element("Dispatcher",
              element("Name", "D1") + element("State", "Suspend") +
                  element("Error_Text", "paused") + component("Server", "S1", "Run", 4) +
                  component("Server", "S2", "Stop", 5) + component("Server", "", "Run", 6) +
                  component("Server", "S4", "Run", 7) + component("Client", "C1", "Failed", 1) +
                  component("PlugIn", "", "Run", 0) + component("PlugIn", "P2", "Run", 0)) +
          element("Dispatcher", element("Name", "D2")));
  PYLMSG message = messageOf(answer);
  ASSERT_TRUE(client.CheckStatus(&message, "YixCon1")) << client.GetStatusErrorText();
  // The display name is the connector's name without its prefix.
  EXPECT_STREQ(client.getDisplayName(), "1");
  EXPECT_STREQ(client.GetNode(), "hostA");
  EXPECT_STREQ(client.GetType(), "Unknown");
  urdConnectorConfig* config = client.getConfig();
  EXPECT_EQ(config->GetState(), yixStateRun);
  EXPECT_STREQ(config->GetStatusText(), "all well");
  ASSERT_EQ(config->getNumDispatchers(), 2);
  yixDispatcherConfig* d1 = nullptr;
  ASSERT_TRUE(config->getDispatcherConfig(0, &d1));
  EXPECT_STREQ(d1->getName(), "D1");
  EXPECT_EQ(d1->GetState(), yixStateSuspend);
  EXPECT_STREQ(d1->GetStatusText(), "paused");
  EXPECT_EQ(d1->getNumServers(), 2);  // the third has no name: the list ends there
  EXPECT_EQ(d1->getNumClients(), 1);
  // The very first PlugIn has no name, so the list ends at once and P2 behind it is not reached.
  EXPECT_EQ(d1->getNumSynchronizers(), 0);
  yixServerConfig* s2 = nullptr;
  ASSERT_TRUE(d1->getServerConfig(1, &s2));
  EXPECT_STREQ(s2->getName(), "S2");
  EXPECT_EQ(s2->GetState(), yixStateStop);
  // The last argument given to component() for S2.
  EXPECT_EQ(s2->GetMsgsFlowed(), 5);
  EXPECT_EQ(s2->GetMsgsSuppressed(), -3);
  yixClientConfig* c1 = nullptr;
  ASSERT_TRUE(d1->getClientConfig(0, &c1));
  EXPECT_EQ(c1->GetState(), yixStateFailed);
  yixDispatcherConfig* d2 = nullptr;
  ASSERT_TRUE(config->getDispatcherConfig(1, &d2));
  EXPECT_EQ(d2->getNumServers(), 0);
}

TEST_F(ControlClient, StatusAnswersThatFailTheCheck) {
  struct Case {
    std::string data;
    int32_t code;
    const char* text;  // the error text's first line
  };
  // Complete except for Type, so the check gets past the name before it fails.
  const std::string missingType =
      element("Connector_Status", element("Name", "YixCon1") + element("State", "Run") +
                                      element("Error_Text", "x") + element("Node", "h"));
  // A wrong name has a code of its own, 104; a missing field and broken XML share 103 and differ
  // in the text.
  const Case cases[] = {
      {statusOf("YixCon2", ""), 104,
       "Operational error: Received wrong connector name. Expected YixCon1 got YixCon2. Connector "
       "YixCon2 answered the request sent through control service ControlService: two connectors "
       "read one control element.\n"},
      {missingType, 103, "Vela XML: Problem getting connectors Type."},
      {element("Connector_Status", element("State", "Run")), 103,
       "Vela XML: Problem getting connector name."},
      {"<Connector_Status><Name>", 103, "Vela XML: Problem checking Vela Status Message."},
  };
  for (const Case& c : cases) {
    Probe client("1");
    PYLMSG message = messageOf(c.data);
    EXPECT_FALSE(client.CheckStatus(&message, "YixCon1")) << c.data;
    EXPECT_EQ(client.GetErrorCode(), c.code) << c.data;
    // rfind with position 0 tests for a prefix, so further lines may follow the expected text.
    EXPECT_EQ(std::string(client.GetStatusErrorText()).rfind(c.text, 0), 0u)
        << client.GetStatusErrorText();
    // The display name is set once the name has been accepted, even if a later field is missing:
    // the answer without Type leaves "1". A wrong name, no name or unreadable XML leaves it empty.
    EXPECT_STREQ(client.getDisplayName(),
                 c.code == 104 || c.data.find("Name>YixCon1") == std::string::npos ? "" : "1");
  }
  Probe client("1");
  // A null message is answered with false.
  EXPECT_FALSE(client.CheckStatus(nullptr, "YixCon1"));
}

TEST_F(ControlClient, AcknowledgementsAreCheckedForNameAndWord) {
  struct Case {
    std::string data;
    bool accepted;
    const char* text;
  };
  // The name is checked before the response word, so an answer from YixCon9 fails on its name
  // whether it acknowledges or refuses. The word must match in case: "action_acknowledged" is
  // refused. A status document with the right name gets past the name check and fails for lack of
  // a Response.
  const Case cases[] = {
      {element("Connector_Response",
               element("Name", "YixCon1") + element("Response", "ACTION_ACKNOWLEDGED")),
       true, ""},
      {element("Connector_Response",
               element("Name", "YixCon9") + element("Response", "ACTION_ACKNOWLEDGED")),
       false,
       "Vela XML: Wrong connector name in status response message. Expected YixCon1 got "
       "YixCon9. Connector YixCon9 answered the request sent through control service "
       "ControlService: two connectors read one control element.\n"},
      // Refused by another connector: its reason too.
      {element("Connector_Response", element("Name", "YixCon9") +
                                         element("Response", "ACTION_REFUSED") +
                                         element("Error_Text", "Invalid connector name.")),
       false,
       "Vela XML: Wrong connector name in status response message. Expected YixCon1 got "
       "YixCon9 (Invalid connector name.). Connector YixCon9 answered the request sent through "
       "control service ControlService: two connectors read one control element.\n"},
      {element("Connector_Response",
               element("Name", "YixCon1") + element("Response", "action_acknowledged")),
       false, "Vela XML: Bad response code in status response message.\n"},
      {element("Connector_Response", element("Name", "YixCon1")), false,
       "Vela XML: Unable to parse status response message, response tag missing."},
      {statusOf("YixCon1", ""), false,
       "Vela XML: Unable to parse status response message, response tag missing."},
      {"<Other/>", false, "Vela XML: Unable to parse status response message."},
  };
  for (const Case& c : cases) {
    // A new client per case, so an error text left by one case cannot satisfy the next.
    Probe client("1");
    PYLMSG message = messageOf(c.data);
    EXPECT_EQ(client.CheckResponse(&message, "YixCon1"), c.accepted) << c.data;
    // The accepted case has "" as its text, which is a prefix of anything, so only the return
    // value is tested there.
    EXPECT_EQ(std::string(client.GetStatusErrorText()).rfind(c.text, 0), 0u)
        << client.GetStatusErrorText();
  }
}

}  // namespace
