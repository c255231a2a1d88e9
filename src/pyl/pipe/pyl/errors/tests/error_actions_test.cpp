// The actions of an error profile, each seen in its real sink: the user log
// file, the system log file, the system-management exits, the exception
// message on the loopback queue, the thread's error status.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/call_gate.h"
#include "core/text_fields.h"
#include "errors/error_actions.h"
#include "errors/error_profiles.h"
#include "errors/tests/error_test_fixture.h"
#include "exceptions/exception_record.h"
#include "logging/pyl_log.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"
#include "test_exits/sm_journal.h"

namespace pyl::test {
namespace {

class ErrorActions : public ErrorProfileTest {};

TEST_F(ErrorActions, LogAndSysLogWriteTheSameLogDataToBothLogs) {
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ERRSERVER");
  std::string program;
  {
    FailedCall call(server, PYLCALLTYPE_PUTRESPONSE);
    program = call.context().sysConfig.programName;
    std::string data = "order 42";
    call.notifyMessage(data);
    copyField(call.record().ErrorProfileName, "LOGBOTH   ");
    call.finish();
    EXPECT_EQ(call.record().PerformedActions, PYLACTION_LOG | PYLACTION_SYSLOG);
    EXPECT_EQ(call.context().errorStatus.Main.ReturnCode, 99u);  // no trace of the actions
  }
  // The text (program:domain:node) and the data, hex-dumped in the user
  // log and as the entry's binary data in the system log.
  const std::string user = readFile(userLog_);
  EXPECT_NE(user.find(",Error," + program + ":"), std::string::npos) << user;
  EXPECT_NE(user.find("|MESSAGE:order 42|"), std::string::npos) << user;
  const std::string system = readFile(sysLog_);
  EXPECT_NE(system.find(",Error," + program + ":"), std::string::npos) << system;
  EXPECT_NE(system.find("Data(4D4553534147453A6F72646572203432)"), std::string::npos) << system;
  closeElement(server);
}

TEST_F(ErrorActions, AlertReachesTheSystemManagementExitUnchanged) {
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ALERTSERVER");
  struct Seen {
    std::string text;
    uint32_t slot = 0;
  } seen;
  std::string program;
  for (PylExitNode* node = resolveConnection(server)->exits.chains[PYLXTYPE_SYSMGMT].head; node;
       node = node->next) {
    if (node->descriptor.Method != 21) continue;
    auto* journal = reinterpret_cast<test_exits::SmJournal*>(node->ctl.HandleContext);
    journal->context = &seen;
    journal->record = [](void* context, HPYL, int32_t, uint32_t, uint32_t slot, const void* record,
                         const void*) {
      auto& into = *static_cast<Seen*>(context);
      into.slot = slot;
      into.text = static_cast<const PYLLOGDATA*>(record)->pUserText;
    };
  }
  {
    FailedCall call(server, PYLCALLTYPE_GETREQUEST);
    program = call.context().sysConfig.programName;
    copyField(call.record().ErrorProfileName, "ALERTS");
    call.finish();
    EXPECT_EQ(call.record().PerformedActions, PYLACTION_ALERT);
  }
  EXPECT_EQ(seen.slot, PYLSMSLOT_ALERT);
  EXPECT_EQ(seen.text.rfind(program + ":", 0), 0u) << seen.text;
  closeElement(server);
}

TEST_F(ErrorActions, AlertIsDroppedWithoutASystemManagementExitOfKindOne) {
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ERRSERVER");
  {
    FailedCall call(server, PYLCALLTYPE_GETREQUEST);
    copyField(call.record().ErrorProfileName, "ALERTS");
    call.finish();
    EXPECT_TRUE(call.record().DisallowedActions & PYLDISALLOW_ALERT);
    EXPECT_EQ(call.record().PerformedActions, 0u);
  }
  closeElement(server);
}

TEST_F(ErrorActions, ExceptionMessageCarriesTheFailureAndThePutReportsSuppression) {
  const HPYL reader = openElement(PYL_ELEMENT_SERVER, "EMSREADER");
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ERRSERVER");
  std::string data = "response body";
  PYLERROR status{};
  {
    FailedCall call(server, PYLCALLTYPE_PUTRESPONSE, PYLRC_TRANSPORT_UNAVAILABLE);
    call.notifyMessage(data);
    copyField(call.record().ErrorProfileName, "TOEMS");
    status = call.finish();
    EXPECT_EQ(call.record().PerformedActions, PYLACTION_EMS);
  }
  EXPECT_EQ(status.Status, PYLERRSTAT_MAIN | PYLERRSTAT_SUB);
  EXPECT_EQ(status.Main.CompCode, 1u);
  EXPECT_EQ(status.Main.ReturnCode, PYLRC_MESSAGE_SUPPRESSED);
  EXPECT_EQ(status.Main.Reason, PYLRC_MESSAGE_SUPPRESSED);
  EXPECT_EQ(status.Sub.ReturnCode, PYLRC_TRANSPORT_UNAVAILABLE);
  std::vector<std::string> fronts;
  const std::vector<PYLEXCEPTION> messages = exceptionMessages(reader, &fronts);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].ErrorData.Error.Main.ReturnCode, PYLRC_TRANSPORT_UNAVAILABLE);
  EXPECT_EQ(messages[0].ErrorData.CallType, int32_t(PYLCALLTYPE_PUTRESPONSE));
  EXPECT_STREQ(messages[0].VelaConfData.ElementName, "ERRSERVER");
  EXPECT_EQ(fronts[0].rfind(data, 0), 0u);  // the message data leads
  closeElement(server);
  closeElement(reader);
}

TEST_F(ErrorActions, RawExceptionMessageCarriesTheReceivedBytesOnly) {
  openRequestRoad("request", std::string(100, 't'));  // a tag longer than the receiver's buffer
  const std::string raw = peekInput(server_);
  ASSERT_FALSE(raw.empty());
  {
    // The get takes the message off the queue and then fails to return it.
    FailedCall call(server_, PYLCALLTYPE_GETREQUEST);
    RoadMessage got;
    EXPECT_EQ(receive(server_, newTheme(server_), got, 4096), 0);
    EXPECT_EQ(call.context().errorActions & PYLACTION_EMSRAW, PYLACTION_EMSRAW);
    call.finish();
    EXPECT_EQ(call.record().PerformedActions, PYLACTION_EMSRAW);
  }
  std::vector<std::string> fronts;
  ASSERT_EQ(exceptionMessages(reader_, &fronts).size(), 1u);
  EXPECT_EQ(fronts[0], raw);
}

TEST_F(ErrorActions, NotifyGoesBackAlongTheCallsWorkflowToTheClient) {
  const HPYL client = openElement(PYL_ELEMENT_CLIENT, "ERRCLIENT");
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ERRSERVER");
  ErrorTestWorkflow workflow("ORDERS", {"ERCQ@QMR@NET1@MQSeries"});
  PYLWROUTE_4& back = workflow.route(0);
  back.Type = PYL_APPTYPE_CLIENT;
  copyField(back.TargetElement, "ERRCLIENT");
  copyField(back.TargetComponent, "$$Client");
  std::string data = "your order failed";
  {
    FailedCall call(server, PYLCALLTYPE_PUTRESPONSE);
    call.notifyMessage(data);
    call.record().Workflow = workflow.get();
    copyField(call.record().FormatName, "ORDER");
    copyField(call.record().MessageData.FormatName, "ORDER");
    call.record().MessageData.Format = PYLFMT_BY_NAME;
    copyField(call.record().ErrorProfileName, "NOTIFIES");
    const PYLERROR& status = call.finish();
    EXPECT_EQ(call.record().PerformedActions, PYLACTION_NOTIFY);
    EXPECT_EQ(status.Main.ReturnCode, PYLRC_MESSAGE_SUPPRESSED);
    call.record().Workflow = nullptr;
  }
  const std::string arrived = peekInput(client);
  EXPECT_EQ(arrived.rfind(data, 0), 0u) << arrived;
  closeElement(server);
  closeElement(client);
}

TEST_F(ErrorActions, NotifyNeedsAWorkflowEndingAtAClient) {
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ERRSERVER");
  ErrorTestWorkflow workflow("ORDERS", {"ERCQ@QMR@NET1@MQSeries"});
  const struct {
    int32_t lastRoute;
    bool allowed;
  } cases[] = {
      {PYL_APPTYPE_CLIENT, true}, {PYL_APPTYPE_NATIVE_CLIENT, true}, {PYL_APPTYPE_SERVER, false}};
  for (const auto& c : cases) {
    workflow.route(0).Type = c.lastRoute;
    FailedCall call(server, PYLCALLTYPE_GETREQUEST);
    call.record().Workflow = workflow.get();
    call.finish();
    EXPECT_EQ(!(call.record().DisallowedActions & PYLDISALLOW_NOTIFY), c.allowed) << c.lastRoute;
    call.record().Workflow = nullptr;
  }
  closeElement(server);
}

TEST_F(ErrorActions, ResetRestoresTheStatusOfTheReportedException) {
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ERRSERVER");
  {
    PYLEXCEPTION reported;
    defaultException(reported);
    reported.ErrorData.Error.Status = PYLERRSTAT_MAIN;
    reported.ErrorData.Error.Main = PYLSUBERROR{2, 77, 0, 77, 9, PYLETYPE_ERROR, "reported"};
    FailedCall call(server, PYLCALLTYPE_GETREQUEST);
    call.record().Exception = &reported;
    ErrorActionReset(call.context().callInProgress, &call.record());
    const PYLERROR& status = call.context().errorStatus;
    EXPECT_EQ(call.record().PerformedActions, PYLACTION_RESET);
    EXPECT_EQ(status.Status, PYLERRSTAT_MAIN);
    EXPECT_EQ(status.Main.ReturnCode, 77u);
    EXPECT_EQ(status.Main.Position, 9);
    EXPECT_EQ(call.context().errorInfo.Main.LastReturnCode, 77u);
    call.record().Exception = nullptr;
  }
  closeElement(server);
}

TEST_F(ErrorActions, ActionsRunInTheirFixedOrderAndFailuresDoNotStopTheNext) {
  const HPYL client = openElement(PYL_ELEMENT_CLIENT, "ERRCLIENT");
  {
    FailedCall call(client, PYLCALLTYPE_GETREQUEST);
    PYLCALLRECORD& record = call.record();
    // No log data for LOG, an exception with a main result for RESET.
    PYLEXCEPTION exception;
    defaultException(exception);
    exception.ErrorData.Error.Status = PYLERRSTAT_MAIN;
    exception.ErrorData.Error.Main.ReturnCode = 5;
    record.Exception = &exception;
    record.Actions = PYLACTION_LOG | PYLACTION_RESET;
    pylErrorProcessActions(call.context().callInProgress, &record);
    EXPECT_EQ(record.PerformedActions, PYLACTION_RESET);
    record.Exception = nullptr;
  }
  closeElement(client);
}

}  // namespace
}  // namespace pyl::test
