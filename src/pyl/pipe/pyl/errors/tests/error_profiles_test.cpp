// The error profile of a failed call: from the fixture directory or the
// defaults, its default log data, the settled actions and the end of the
// call.
#include "errors/error_profiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/buffer_blocks.h"
#include "core/call_gate.h"
#include "core/text_fields.h"
#include "errors/tests/error_test_fixture.h"
#include "exceptions/error_profile.h"
#include "logging/pyl_log.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

class ErrorProfiles : public ErrorProfileTest {};

TEST_F(ErrorProfiles, WithoutAnalysisExitsTheDefaultActionsApply) {
  const HPYL reader = openElement(PYL_ELEMENT_SERVER, "EMSREADER");
  const HPYL client = openElement(PYL_ELEMENT_CLIENT, "ERRCLIENT");
  std::string data = "request";
  struct Case {
    uint32_t callType;
    uint32_t defaults;
    uint32_t performed;
    size_t messages;
  } cases[] = {
      {PYLCALLTYPE_PUTRESPONSE, PYLACTION_EMS, PYLACTION_EMS, 1},
      {PYLCALLTYPE_PUTREQUEST, 0, 0, 0},
  };
  for (const Case& c : cases) {
    FailedCall call(client, c.callType);
    call.notifyMessage(data);
    copyField(call.record().ErrorProfileName, "LOGONLY");  // not looked up: profiling is off
    call.context().errorActions = c.defaults;
    call.finish();
    EXPECT_EQ(call.record().PerformedActions, c.performed) << c.callType;
    EXPECT_EQ(exceptionMessages(reader).size(), c.messages) << c.callType;
  }
  closeElement(client);
  closeElement(reader);
}

TEST_F(ErrorProfiles, TheCallsProfileFromTheDirectoryWinsOverTheDefaults) {
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ERRSERVER");
  struct Case {
    const char* name;
    uint32_t requested;
    uint32_t performed;
  } cases[] = {
      {"LOGONLY     ", PYLACTION_LOG, PYLACTION_LOG},  // trailing blanks trimmed
      {"NOLOGDATA", 0x8C, 0},                          // MaxMsg 0: no log data at all
      {"NOTHING", PYLACTION_NULL, PYLACTION_NULL},
      {"UNKNOWN", PYLACTION_RESET, PYLACTION_RESET},  // not found: the defaults
  };
  for (const Case& c : cases) {
    FailedCall call(server, PYLCALLTYPE_GETREQUEST);
    copyField(call.record().ErrorProfileName, c.name);
    call.context().errorActions = PYLACTION_RESET;
    const PYLERROR& status = call.finish();
    EXPECT_EQ(call.record().RequestedActions, c.requested) << c.name;
    EXPECT_EQ(call.record().PerformedActions, c.performed) << c.name;
    EXPECT_EQ(status.Main.ReturnCode, 99u) << c.name;  // a missing profile leaves no error
  }
  closeElement(server);
}

TEST_F(ErrorProfiles, SuccessLeavesAnOkResultAndNestedWorkRunsNoProfile) {
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ERRSERVER");
  {
    FailedCall call(server, PYLCALLTYPE_GETREQUEST);
    copyField(call.record().ErrorProfileName, "LOGONLY");
    call.context().callState = PYLCALLSTATE_EXIT_SERVICE;
    call.finish();
    EXPECT_EQ(call.record().RequestedActions, 0u);
  }
  PylThreadContext* context = nullptr;
  PylConnection* connection = nullptr;
  int32_t marked = 0;
  ASSERT_EQ(pylErrorInitCall(server, 0, PYLCALLTYPE_GETREQUEST, &context, &connection, &marked), 1);
  context->errorStatus.Main.ReturnCode = 12;
  pylErrorFinishCall(context, 1, marked);
  EXPECT_EQ(context->errorStatus.Status & PYLERRSTAT_MAIN, PYLERRSTAT_MAIN);
  EXPECT_EQ(context->errorStatus.Main.ReturnCode, 0u);
  EXPECT_EQ(context->errorStatus.Main.CompCode, 0u);
  EXPECT_EQ(context->callInProgress, 0u);
  EXPECT_EQ(context->callState, PYLCALLSTATE_ENDED);
  closeElement(server);
}

// The default log data, read straight from the call record.
class DefaultLogData : public ErrorProfileTest {
 protected:
  static std::string dataOf(const PYLLOGDATA& log) {
    return std::string(static_cast<const char*>(log.DataBuf.pBuffer), log.DataLen);
  }
};

TEST_F(DefaultLogData, WorkflowAndMessagePartsFollowTheProfile) {
  const HPYL client = openElement(PYL_ELEMENT_CLIENT, "ERRCLIENT");
  ErrorTestWorkflow workflow("S", {"A", "B"});
  std::string hello = "hello";
  struct Case {
    uint32_t messageFlags;
    int32_t maxMsg;
    const char* expected;  // null: no log data
  } cases[] = {
      {PYLEPMSG_WORKFLOW, -1, "WORKFLOW:S:A:B:MESSAGE:hello"},
      {PYLEPMSG_WORKFLOW, 3, "WORKFLOW:S:A:B:MESSAGE:hel"},
      {PYLEPMSG_DATA, -1, "MESSAGE:hello"},
      {PYLEPMSG_DATA, 0, nullptr},
      {0, -1, nullptr},
  };
  for (const Case& c : cases) {
    FailedCall call(client, PYLCALLTYPE_GETREQUEST);
    call.notifyMessage(hello);
    call.record().Workflow = workflow.get();
    PYLERRPROFILE profile = builtInErrorProfile();
    profile.MessageFlags = c.messageFlags;
    profile.MaxMsg = c.maxMsg;
    PYLLOGDATA log{};
    pylErrorDefaultLogData(&call.context(), &log, &profile);
    if (c.expected) {
      EXPECT_EQ(call.record().UserLogData, &log);
      EXPECT_EQ(call.record().AlertData, &log);
      EXPECT_EQ(dataOf(log), c.expected);
      pylBufferRelease(0, log.DataBuf.pBuffer);
    } else {
      EXPECT_EQ(call.record().UserLogData, nullptr);
      EXPECT_EQ(log.DataBuf.pBuffer, nullptr);
    }
    call.record().UserLogData = call.record().SystemLogData = call.record().AlertData = nullptr;
    call.record().Workflow = nullptr;
  }
  closeElement(client);
}

// Settling the actions from a profile on a call record prepared by hand.
TEST_F(ErrorProfiles, ActionsAreDroppedWhenTheirSituationForbidsThem) {
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ERRSERVER");
  PYLLOGDATA log{};
  char raw[] = "raw";
  struct Case {
    const char* what;
    uint32_t asked;
    uint32_t disallowed;
    bool logData;
    bool rawData;
    uint32_t kept;
  } cases[] = {
      {"no log data", PYLACTION_LOG | PYLACTION_SYSLOG | PYLACTION_ALERT, 0, false, false, 0},
      {"alert disallowed", PYLACTION_LOG | PYLACTION_ALERT, PYLDISALLOW_ALERT, true, false,
       PYLACTION_LOG},
      {"no transport", PYLACTION_NOTIFY | PYLACTION_EMS, PYLDISALLOW_NOTIFY | PYLDISALLOW_EMS, true,
       false, 0},
      {"emsraw without data", PYLACTION_EMSRAW, 0, true, false, 0},
      {"emsraw with data", PYLACTION_EMSRAW, 0, true, true, PYLACTION_EMSRAW},
  };
  for (const Case& c : cases) {
    FailedCall call(server, PYLCALLTYPE_GETREQUEST);
    PYLCALLRECORD& record = call.record();
    record.DisallowedActions = c.disallowed;
    if (c.logData) record.UserLogData = record.SystemLogData = record.AlertData = &log;
    if (c.rawData) {
      record.MessageData.pRawData = raw;
      record.MessageData.RawDataLen = 3;
    }
    PYLERRPROFILE profile = builtInErrorProfile();
    profile.ActionFlags = c.asked;
    pylErrorBuildActions(call.context().callInProgress, &record, &profile);
    EXPECT_EQ(record.RequestedActions, c.asked) << c.what;
    EXPECT_EQ(record.Actions, c.kept) << c.what;
    record = PYLCALLRECORD{};  // nothing for the profile at the end of the call
    record.MessageData.Version = PYLERRMSGDATA_VERSION;
  }
  closeElement(server);
}

TEST_F(ErrorProfiles, EmsAfterAReceiveBecomesEmsRaw) {
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ERRSERVER");
  {
    FailedCall call(server, PYLCALLTYPE_GETREQUEST);
    copyField(call.record().ErrorProfileName, "TOEMS");
    call.context().errorActions = PYLACTION_EMSRAW;  // a message was received, no raw data kept
    call.finish();
    EXPECT_EQ(call.record().RequestedActions, PYLACTION_EMSRAW);
    EXPECT_EQ(call.record().PerformedActions, 0u);
  }
  closeElement(server);
}

}  // namespace
}  // namespace pyl::test
