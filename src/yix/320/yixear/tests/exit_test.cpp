// yixear loaded by the real messaging core in a process named "yix" (this
// test program's file name, in capitals), as the connector process is.
#include "exit_fixture.h"

namespace yixear::test {
namespace {

TEST_F(YixearExit, ServesTheConnectorProgram) {
  EXPECT_EQ(callError(PYLCALLTYPE_GETREQUEST, PYLRC_NO_MSG_AVAILABLE), kReset);
  EXPECT_EQ(eventsWith("yixear should only be used"), 0u) << events();
}

TEST_F(YixearExit, AnUnmappedUserGetErrorIsSuppressedAndWaitsForTheConnectorsReport) {
  EXPECT_EQ(callError(PYLCALLTYPE_GETREQUEST, 101), kLogAndEms);
  // A further messaging-call error before the connector reported is refused.
  EXPECT_NE(callError(PYLCALLTYPE_GETREQUEST, 101), kLogAndEms);
  EXPECT_EQ(eventsWith("yixear called before the previous error was reported"), 1u) << events();
  // The connector's report uses the saved error: the suppressed message.
  YIXEARDATA data = record("TID-1");
  char text[128] = {};
  data.TextBuffer = text;
  data.TextBufferLength = sizeof text;
  connectorReport(0x80000005, data);
  EXPECT_EQ(eventsWith("TestCon Error,0x8000000C Vela suppressed an invalid message the Connector "
                       "received.\n"),
            1u)
      << events();
  EXPECT_STREQ(text, "Vela suppressed an invalid message the Connector received.");
  EXPECT_EQ(data.TextBufferLength, std::strlen(text));
  // The report cleared the pending flag.
  EXPECT_EQ(callError(PYLCALLTYPE_PUTREQUEST, PYLRC_UNKNOWN_SERVICE), kReset);
}

TEST_F(YixearExit, ATransientErrorLeavesNothingPending) {
  EXPECT_EQ(callError(PYLCALLTYPE_GETREQUEST, PYLRC_NO_MSG_AVAILABLE), kReset);
  EXPECT_EQ(callError(PYLCALLTYPE_GETREQUEST, PYLRC_NO_MSG_AVAILABLE), kReset);
  EXPECT_EQ(eventsWith("yixear called before"), 0u);
  EXPECT_EQ(callError(PYLCALLTYPE_GETREQUEST, PYLRC_UNKNOWN_SERVICE), kReset);
  EXPECT_NE(callError(PYLCALLTYPE_GETREQUEST, PYLRC_NO_MSG_AVAILABLE), kReset);  // pending now
}

TEST_F(YixearExit, InitialiseAndTerminateCallsAskForNothing) {
  const uint32_t untouched = callError(PYLCALLTYPE_INITIALIZE, 101);
  EXPECT_NE(untouched, kReset);
  EXPECT_NE(untouched, kLogAndEms);
  EXPECT_EQ(callError(PYLCALLTYPE_GETREQUEST, PYLRC_UNKNOWN_SERVICE), kReset);  // not pending
}

TEST_F(YixearExit, ARepeatedReportAsksForNoActionAndWritesNoEvent) {
  YIXEARDATA data = record("TID-7");
  EXPECT_EQ(connectorReport(0x80000005, data), VELA_REPORT_LOG);
  EXPECT_EQ(connectorReport(0x80000005, data), 0u);
  EXPECT_EQ(eventsWith("TestCon Error,0x80000005 An internal Vela error occurred."), 1u)
      << events();
  YIXEARDATA other = record("TID-8");
  EXPECT_EQ(connectorReport(0x80000005, other), VELA_REPORT_LOG);
  EXPECT_EQ(eventsWith("TestCon Error,0x80000005"), 2u);
}

TEST_F(YixearExit, AReportWithoutAnIdNeverRepeats) {
  YIXEARDATA data = record();
  EXPECT_EQ(connectorReport(0x80000005, data), VELA_REPORT_LOG);
  EXPECT_EQ(connectorReport(0x80000005, data), VELA_REPORT_LOG);
  EXPECT_EQ(eventsWith("TestCon Error,0x80000005"), 2u);
}

TEST_F(YixearExit, ASuppressedReportAsksForNoAction) {
  YIXEARDATA first = record();
  EXPECT_EQ(connectorReport(0x80000005, first), VELA_REPORT_LOG);
  YIXEARDATA suppressed = record("TID-9");
  suppressed.Suppress = 1;
  EXPECT_EQ(connectorReport(0x80000005, suppressed), 0u);
  EXPECT_EQ(eventsWith("TestCon Error,0x80000005"), 1u);
}

TEST_F(YixearExit, TheRecordsCallTypePicksTheActionColumn) {
  // An invalid message: log and EMS on a get, log alone on a put.
  YIXEARDATA get = record();
  get.CallType = PYLCALLTYPE_GETREQUEST;
  EXPECT_EQ(connectorReport(0x80000006, get), kLogAndEms);
  YIXEARDATA put = record();
  put.CallType = PYLCALLTYPE_PUTREQUEST;
  EXPECT_EQ(connectorReport(0x80000006, put), VELA_REPORT_LOG);
  // A dispatcher's default is logged, never alerted, as information.
  YIXEARDATA noted = record();
  noted.CallType = PYLCALLTYPE_PUTRESPONSE;
  noted.Alert = 1;
  EXPECT_EQ(connectorReport(0x00000037, noted), VELA_REPORT_LOG);
  EXPECT_EQ(eventsWith("TestCon Error,0x80000006"), 2u) << events();
  EXPECT_EQ(eventsWith("TestCon Information,0x00000037 The Framework Dispatcher D1 is using the "
                       "default Operating Status [OpStat] configuration specification.\n"),
            1u);
}

TEST_F(YixearExit, ALoggedReportIsAlsoPutToTheRecordsStorageQueue) {
  YIXEARDATA data = record();
  data.StorageQueue = "YIXERRQ";
  ASSERT_EQ(connectorReport(0x80000043, data), VELA_REPORT_LOG);
  PYLSTORQUEUEDEF store{};
  store.Signature = PYLSTORQUEUEDEF_SIGNATURE;
  store.Version = 2;
  store.Options = PYLSQOPT_INPUT;
  std::strcpy(store.QueueName, "YIXERRQ");
  HSTOREQ queue = 0;
  ASSERT_EQ(pylOpenStorageQueue(handle_, &store, &queue), 1) << lastError();
  char text[256] = {};
  PYLMSG got = yixStringMessage(text, sizeof text);
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.WaitLen = 0;
  ASSERT_EQ(pylGetFromStorageQueue(handle_, queue, &got, &options, nullptr, nullptr), 1)
      << lastError();
  EXPECT_EQ(std::string(text, static_cast<size_t>(got.MsgLen)),
            "The Framework Dispatcher D1 was asked to start invalid (null) (null).");
  EXPECT_EQ(pylCloseStorageQueue(handle_, &queue), 1);
}

TEST_F(YixearExit, AnUnknownEventIsRefused) {
  YIXEARDATA data = record();
  EXPECT_NE(connectorReport(0x80000059, data), VELA_REPORT_LOG);
  EXPECT_NE(connectorReport(0xA0000101, data), VELA_REPORT_LOG);  // a plug-in id, no table
  EXPECT_EQ(eventsWith("TestCon"), 0u);
  EXPECT_EQ(connectorReport(0x80000005, data), VELA_REPORT_LOG);
}

TEST_F(YixearExit, UserDataOfAnotherSizeIsRefused) {
  YIXEARDATA data = record();
  connectorReport(0x80000005, data, 68);
  EXPECT_EQ(eventsWith("yixear was passed no user data"), 1u) << events();
  EXPECT_EQ(eventsWith("TestCon"), 0u);
}

TEST_F(YixearExit, TheReportersCallsReachTheExitThroughTheCore) {
  char text[64] = {};
  EXPECT_GE(yixReportConnectorError(handle_, nullptr, nullptr, nullptr, "TID", 3, nullptr,
                                    "TestCon", nullptr, "D7", "Server", "S1", nullptr, "", 0, 0,
                                    0x80000043, text, sizeof text),
            -1);
  EXPECT_STREQ(text, "The Framework Dispatcher D7 was asked to start invalid Server S");
  EXPECT_EQ(eventsWith("TestCon Error,0x80000043 The Framework Dispatcher D7 was asked to start "
                       "invalid Server S1.\n"),
            1u)
      << events();
  // The same id and result again: suppressed as a repetition.
  EXPECT_GE(yixReportConnectorError(handle_, nullptr, nullptr, nullptr, "TID", 3, nullptr,
                                    "TestCon", nullptr, "D7", "Server", "S1", nullptr, "", 0, 0,
                                    0x80000043, nullptr, 0),
            -1);
  EXPECT_EQ(eventsWith("0x80000043"), 1u);
  // yixReportVelaError reports with no return code: event 0 is in no table.
  EXPECT_GE(yixReportVelaError(handle_, nullptr, nullptr, nullptr, "TID2", 4, nullptr, "TestCon",
                               "a", nullptr, nullptr, nullptr, 0, 0, nullptr, 0),
            -1);
  EXPECT_EQ(eventsWith("TestCon"), 1u);
}

}  // namespace
}  // namespace yixear::test
