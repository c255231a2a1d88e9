// Sessions that never connected: every operation that needs a connection
// fails with the object API's own error; the error's life.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "pylo/pylo.h"

namespace {

constexpr const char* kNotConnected =
    "Error(PYLORC_NOT_CONNECTED) OpType(PYLOP_PYL_CPP) Pos(0) ErrorType(PYLETYPE_ERROR)";

TEST(UnconnectedClient, CommitFailsWithNotConnected) {
  VelaClient client;
  EXPECT_FALSE(client.isConnected());
  EXPECT_EQ(static_cast<unsigned long>(client), 0ul);
  EXPECT_FALSE(client.commitLocal());
  ASSERT_TRUE(client.anyError());
  EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLORC_NOT_CONNECTED);
  EXPECT_EQ(client.error().status(), Vela::StatusPrimary);
  EXPECT_STREQ(client.error().errorText(Vela::Primary, Vela::Compact), kNotConnected);
  // The full text names the file of the operation that found no connection.
  const std::string full = client.error().errorText(Vela::Primary, Vela::Full);
  EXPECT_NE(full.find("Module (impl_context.cpp:"), std::string::npos) << full;
  EXPECT_NE(full.find(" Build(QUVO"), std::string::npos) << full;
  const VelaError copy = client.error();
  client.resetError();
  EXPECT_FALSE(client.anyError());
  EXPECT_EQ(client.error().status(), Vela::StatusNone);
  EXPECT_EQ(client.error().errorText(Vela::Primary, Vela::Compact), nullptr);
  EXPECT_TRUE(copy.anyError());
  EXPECT_STREQ(copy.errorText(Vela::Primary, Vela::Compact), kNotConnected);
}

TEST(UnconnectedClient, EveryOperationNeedingAConnectionFails) {
  VelaClient client;
  VelaClientRequest request("OmService");
  VelaPublication publication("OmService", VelaSubject("s"));
  VelaSubscription subscription("OmService", VelaSubject("s"));
  VelaExceptionMessage exception;
  VelaLogInformation info;
  unsigned long actions = 0;
  const std::function<bool()> calls[] = {
      [&] { return client.commitLocal(); },
      [&] { return client.rollbackLocal(); },
      [&] { return client.closeTheme(VelaTheme(5)); },
      [&] { return client.deleteStorageQueue("Q"); },
      [&] { return client.putException(exception, VelaExceptionOptions()); },
      [&] { return client.reportError(exception, actions, VelaReportOptions()); },
      [&] { return client.sendAlert(info); },
      [&] { return client.put(request); },
      [&] { return client.publish(request, VelaSubject("s")); },
      [&] { return client.publish(publication); },
      [&] { return client.subscribe(subscription); },
      [&] { return client.requestUpdates(subscription); },
      [&] { return client.deletePublication(publication); },
      [&] { return client.unsubscribe(request, VelaSubject("s")); },
      [&] { return client.unsubscribeAll(subscription); },
      [&] { return client.get() != nullptr; }};
  int index = 0;
  for (const auto& call : calls) {
    client.resetError();
    EXPECT_FALSE(call()) << index;
    EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLORC_NOT_CONNECTED) << index;
    ++index;
  }
  ASSERT_FALSE(client.put(request));
  const std::string full = client.error().errorText(Vela::Primary, Vela::Full);
  EXPECT_NE(full.find("Module (impl_client.cpp:"), std::string::npos) << full;
}

// A response whose hook would refuse: not reached without a connection.
class RefusingResponse : public VelaBeResponse {
 public:
  int calls = 0;

 protected:
  bool marshalResponse() override {
    ++calls;
    return false;
  }
};

TEST(UnconnectedElement, PutFailsBeforeTheHookAndGetGivesNothing) {
  VelaBusinessElement element;
  RefusingResponse response;
  EXPECT_FALSE(element.put(response));
  EXPECT_EQ(response.calls, 0);
  EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLORC_NOT_CONNECTED);
  EXPECT_EQ(element.get(), nullptr);
  EXPECT_EQ(element.getILSData(), nullptr);
  EXPECT_FALSE(element.isTermIndicator());
  EXPECT_TRUE(element.disconnect());
}

TEST(UnconnectedElement, CallerBuffersLearnNothingWithoutAConnection) {
  VelaBusinessElement element;
  VelaGetOptions options;
  char buffer[3];
  int length = 3;
  int tagLength = 0;
  EXPECT_EQ(element.get(options, buffer, length, nullptr, tagLength), nullptr);
  EXPECT_EQ(length, 0);
}

TEST(UnconnectedClient, WriteLogCallsTheMessagingLayerAnyway) {
  // The user log of this test goes to a folder of its own (when the test has
  // its process to itself, as under CTest: a thread reads the setting once).
  char pattern[] = "/tmp/pylo-log-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  setenv("PYLLOGFILENAME", (folder + "/pyluser.log").c_str(), 1);
  VelaClient client;
  VelaLogInformation info;
  ASSERT_TRUE(info.setUserText("a line from the object API test"));
  // A severity the messaging layer refuses: its own error, not "not connected".
  info.setSeverity(Vela::Severity(9));
  EXPECT_FALSE(client.writeLog(info));
  ASSERT_TRUE(client.anyError());
  EXPECT_EQ(client.error().returnCode(Vela::Primary), 7)
      << client.error().errorText(Vela::Primary, Vela::Full);
  EXPECT_NE(client.error().operationType(Vela::Primary), 50);
  EXPECT_FALSE(client.writeSysLog(info));
  // A good record is written without a connection, and the error goes.
  info.setSeverity(Vela::SeverityWarning);
  EXPECT_TRUE(client.writeLog(info)) << client.error().errorText(Vela::Primary, Vela::Full);
  EXPECT_FALSE(client.anyError());
  unsetenv("PYLLOGFILENAME");
  std::filesystem::remove_all(folder);
}

}  // namespace
