// Message information made from filled records: the parts the status and
// the exception flags name, copies that outlive the records, defaults for
// what is absent, and a workflow buffer that does not hold its record
// refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/impl_access.h"
#include "msginfo/impl_message_info.h"
#include "pyl/pyl_workflow.h"

namespace {

PYLEXCEPTION fullException(std::vector<uint8_t>& user) {
  PYLEXCEPTION e{};
  e.Signature = PYLEXCEPTION_SIGNATURE;
  e.Version = PYLEXCEPTION_VERSION_2;
  e.ExceptionFlags = PYLEXC_TIMESTAMP | PYLEXC_VELA_CONFIG | PYLEXC_SYSTEM_CONFIG |
                     PYLEXC_ERROR_DATA | PYLEXC_USER_DATA;
  e.TimeStamp = PYLTIMESTAMP{1700000000, 250};
  std::strcpy(e.VelaConfData.ElementName, "OmServer");
  e.VelaConfData.ElementType = PYL_APPTYPE_SERVER;
  std::strcpy(e.VelaConfData.NodeName, "OMNODE");
  e.SystemConfData.EnvironmentType = 0x01010000;
  std::strcpy(e.SystemConfData.ProgramName, "prog");
  e.SystemConfData.ProcessId = 42;
  e.ErrorData.CallType = PYLCALLTYPE_GETREQUEST;
  std::strcpy(e.ErrorData.QueueName, "OM.REQUESTS");
  e.ErrorData.Error.Status = PYLERRSTAT_MAIN;
  e.ErrorData.Error.Main.CompCode = 2;
  e.ErrorData.Error.Main.ReturnCode = PYLRC_INVALID_MESSAGE;
  std::strcpy(e.ErrorData.Error.Main.Data, "Data(bad)");
  e.UserData.UserBuf = PYLBUFFER{0, static_cast<uint32_t>(user.size()), user.data()};
  e.UserData.UserBufLen = static_cast<int32_t>(user.size());
  return e;
}

VelaMessageInfo wrap(VelaImplMsgInfo* impl) { return VelaImplAccess::wrap<VelaMessageInfo>(impl); }

TEST(MessageInfo, AnExceptionGivesEveryPartItsFlagsName) {
  std::vector<uint8_t> user{'u', 's', 'e', 'r'};
  PYLMSGINFO record{};
  record.Status = PYLMSGINFO_EXCEPTION | PYLMSGINFO_THEME;
  record.hTheme = 77;
  record.Exception = fullException(user);
  VelaImplMsgInfo* impl = readMessageInfo(record, nullptr);
  ASSERT_NE(impl, nullptr);
  user.assign(4, 0);  // the information holds a copy
  const VelaMessageInfo info = wrap(impl);
  EXPECT_TRUE(info.hasException());
  EXPECT_TRUE(info.hasTheme());
  EXPECT_EQ(*info.getTheme(), 77ul);
  EXPECT_FALSE(info.hasMessage());
  EXPECT_FALSE(info.hasWorkflow());
  const VelaExceptionInfo exception = info.getException();
  ASSERT_TRUE(exception.hasTimestamp() && exception.hasVelaConfig() &&
              exception.hasSystemConfig() && exception.hasErrorData() && exception.hasUserData());
  EXPECT_EQ(exception.getTimestamp().milliseconds(), 250ul);
  EXPECT_STREQ(exception.getVelaConfig().getElementName(), "OmServer");
  EXPECT_EQ(exception.getVelaConfig().getElementType(), Vela::AppServer);
  EXPECT_STREQ(exception.getVelaConfig().getNodeName(), "OMNODE");
  const VelaSystemConfig system = exception.getSystemConfig();
  EXPECT_EQ(system.getEnvOS(), Vela::EnvOS::WINNT);
  EXPECT_EQ(system.getEnvType(), Vela::EnvType::INTEL);
  EXPECT_EQ(system.getProcessId(), 42ul);
  const VelaExcErrorData error = exception.getErrorData();
  EXPECT_EQ(error.getCallType(), static_cast<unsigned long>(PYLCALLTYPE_GETREQUEST));
  EXPECT_STREQ(error.getQueueName(), "OM.REQUESTS");
  EXPECT_EQ(error.getError().returnCode(Vela::Primary), PYLRC_INVALID_MESSAGE);
  EXPECT_EQ(error.getError().status(), Vela::StatusPrimary);
  unsigned long length = 0;
  const void* data = exception.getUserData(length);
  ASSERT_EQ(length, 4ul);
  EXPECT_EQ(std::string(static_cast<const char*>(data), length), "user");
}

TEST(MessageInfo, AbsentPartsReadAsEmptyOnes) {
  PYLMSGINFO record{};
  record.Status = PYLMSGINFO_EXCEPTION;
  record.Exception.ExceptionFlags = PYLEXC_USER_DATA;  // flagged, but no buffer
  VelaImplMsgInfo* impl = readMessageInfo(record, nullptr);
  ASSERT_NE(impl, nullptr);
  const VelaMessageInfo info = wrap(impl);
  const VelaExceptionInfo exception = info.getException();
  EXPECT_FALSE(exception.hasUserData());
  EXPECT_FALSE(exception.hasErrorData());
  EXPECT_EQ(exception.getTimestamp().seconds(), 0ul);
  EXPECT_STREQ(exception.getVelaConfig().getElementName(), "");
  EXPECT_EQ(exception.getErrorData().getError().status(), Vela::StatusNone);
  EXPECT_EQ(info.getWorkflow().getRoutes().getCount(), 0u);
  const VelaMessageInfo empty;
  EXPECT_FALSE(empty.hasMessage() || empty.hasWorkflow() || empty.hasException() ||
               empty.hasTheme());
  EXPECT_EQ(*empty.getTheme(), 0ul);
}

TEST(MessageInfo, UserDataNeverReadsPastItsBuffer) {
  std::vector<uint8_t> user{'a', 'b'};
  PYLMSGINFO record{};
  record.Status = PYLMSGINFO_EXCEPTION;
  record.Exception.ExceptionFlags = PYLEXC_USER_DATA;
  record.Exception.UserData.UserBuf = PYLBUFFER{0, 2, user.data()};
  record.Exception.UserData.UserBufLen = 1000;
  VelaImplMsgInfo* impl = readMessageInfo(record, nullptr);
  ASSERT_NE(impl, nullptr);
  unsigned long length = 0;
  wrap(impl).getException().getUserData(length);
  EXPECT_EQ(length, 2ul);
}

TEST(MessageInfo, AWorkflowBufferThatCutsItsRecordIsRefused) {
  std::vector<uint8_t> workflow(pylWorkflowSize5(1), 0);
  const uint32_t words[] = {5, 1};
  std::memcpy(workflow.data(), words, sizeof words);
  PYLMSGINFO record{};
  record.Status = PYLMSGINFO_WORKFLOW;
  record.WorkFlow = PYLBUFFER{0, static_cast<uint32_t>(workflow.size()), workflow.data()};
  VelaImplMsgInfo* whole = readMessageInfo(record, nullptr);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(wrap(whole).getWorkflow().getRoutes().getCount(), 1u);
  record.WorkFlow.BufLen -= 1;
  EXPECT_EQ(readMessageInfo(record, nullptr), nullptr);
}

}  // namespace
