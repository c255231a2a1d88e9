// Event-log entries reach the file that PYLSYSLOGFILE names, under the
// connector's name, with the id and the text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "oslayer/event_log_file.h"
#include "yixerf/yixerf.h"

namespace {

class ReportEvent : public ::testing::Test {
 protected:
  std::string events() const { return log_.lines(); }

  osl::testing::EventLogFile log_{"yixerf_events"};
};

TEST_F(ReportEvent, WritesIdSourceAndTextAndFormatsIntoTheBuffer) {
  char buffer[256];
  yixReportEvent(0x80000005, nullptr, nullptr, nullptr, nullptr, nullptr, "TestCon", buffer,
                 sizeof buffer);
  EXPECT_EQ(events(), "TestCon Error,0x80000005 An internal Vela error occurred.\n");
  EXPECT_STREQ(buffer, "An internal Vela error occurred.");
}

TEST_F(ReportEvent, OnlyTheLeadingInsertsAreTheEventsInserts) {
  char buffer[256];
  yixReportEvent(0x80000043, nullptr, "D1", nullptr, "X", nullptr, "TestCon", buffer,
                 sizeof buffer);
  EXPECT_EQ(events(),
            "TestCon Error,0x80000043 The Framework Dispatcher D1 was asked to start invalid %2 "
            "%3.\n");
  EXPECT_STREQ(buffer, "The Framework Dispatcher D1 was asked to start invalid (null) X.");
}

TEST_F(ReportEvent, SeverityPicksTheEventTypeAndSecretsAreMasked) {
  yixReportEvent(0x0000000E, nullptr, "pwd=hunter2", nullptr, nullptr, nullptr, "TestCon", nullptr,
                 0);
  yixReportEvent(0x4000000F, nullptr, "w", nullptr, nullptr, nullptr, "TestCon", nullptr, 0);
  EXPECT_EQ(events(),
            "TestCon Information,0x0000000E The Connector Framework reports the informational "
            "exception : pwd=********.\n"
            "TestCon Warning,0x4000000F The Connector Framework reports the warning message : "
            "w.\n");
}

TEST_F(ReportEvent, AnUnknownIdGivesTheEndRecordsTextAndPlugInIdsTheirTables) {
  const yixXcptDesc custom[] = {
      {0xA0000101, {1, 1, 1, 1, 1}, "plug-in failed: %1"},
      {YIX_END_OF_TABLE, {YIX_END_OF_TABLE}, "Unknown plug-in error"},
  };
  char buffer[64];
  yixReportEvent(0x80000059, nullptr, nullptr, nullptr, nullptr, nullptr, "", buffer,
                 sizeof buffer);
  EXPECT_STREQ(buffer, "Unknown Error Reported");
  yixReportEvent(0xA0000101, custom, "disk", nullptr, nullptr, nullptr, "Plug", buffer,
                 sizeof buffer);
  EXPECT_STREQ(buffer, "plug-in failed: disk");
  yixReportEvent(0xA0000102, custom, nullptr, nullptr, nullptr, nullptr, "Plug", buffer,
                 sizeof buffer);
  EXPECT_STREQ(buffer, "Unknown plug-in error");
  EXPECT_EQ(events(),
            "Plug Error,0xA0000101 plug-in failed: disk\nPlug Error,0xA0000102 Unknown plug-in "
            "error\n");
}

TEST_F(ReportEvent, AReportWithoutAConnectorNameDoesNothing) {
  char buffer[16] = "untouched";
  EXPECT_EQ(yixReportConnectorError(0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                    nullptr, "a", nullptr, nullptr, nullptr, nullptr, 0, 0,
                                    0x80000005, buffer, sizeof buffer),
            0);
  EXPECT_EQ(yixReportVelaError(0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, "a",
                               nullptr, nullptr, nullptr, 0, 0, buffer, sizeof buffer),
            0);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_FALSE(std::filesystem::exists(log_.path()));
}

TEST_F(ReportEvent, AReportOverNoConnectionFailsTheCoreCall) {
  EXPECT_EQ(yixReportConnectorError(0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, "TestCon",
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0,
                                    0x80000005, nullptr, 0),
            -3);
}

}  // namespace
