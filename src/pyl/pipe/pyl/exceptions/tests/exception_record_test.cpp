// The exception record: the built-in error profile, the default record,
// the check of a caller's record and its completion from the connection.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/call_gate.h"
#include "core/call_record.h"
#include "core/handle_table.h"
#include "core/tests/test_support.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "exceptions/error_profile.h"
#include "exceptions/exception_record.h"
#include "oslayer/clock.h"
#include "oslayer/process.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

TEST(ErrorProfileRecords, BuiltInProfileCarriesEveryPartWithoutLimit) {
  const PYLERRPROFILE& profile = builtInErrorProfile();
  EXPECT_EQ(profile.Version, PYLERRPROFILE_VERSION_1);
  EXPECT_EQ(profile.ActionFlags, 0u);
  for (uint32_t flags : {profile.VelaConfigFlags, profile.SystemConfigFlags, profile.ErrorFlags,
                         profile.TimeFlags, profile.MessageFlags})
    EXPECT_EQ(flags, 0xFFFFFFFFu);
  EXPECT_EQ(profile.EmsService[0], '\0');
  EXPECT_EQ(profile.EmsApiProfile[0], '\0');
  EXPECT_EQ(profile.NotifyApiProfile[0], '\0');
  EXPECT_EQ(profile.MaxMsg, -1);
}

TEST(ErrorProfileRecords, CallRecordResetKeepsOnlyTheVersionAndReservedWord) {
  PYLCALLRECORD record;
  std::memset(static_cast<void*>(&record), 0x5A, sizeof record);
  resetCallRecord(record);
  EXPECT_EQ(record.MessageData.Version, PYLERRMSGDATA_VERSION);
  EXPECT_EQ(record.Reserved, -1);
  EXPECT_EQ(record.Actions, 0u);
  EXPECT_EQ(record.Exception, nullptr);
  EXPECT_EQ(record.QueueName[0], '\0');
}

TEST(ExceptionRecord, DefaultRecordHasItsSignatureAndPartVersionsOnly) {
  PYLEXCEPTION exception;
  std::memset(static_cast<void*>(&exception), 0x5A, sizeof exception);
  defaultException(exception);
  EXPECT_EQ(exception.Signature, PYLEXCEPTION_SIGNATURE);
  EXPECT_EQ(exception.Version, PYLEXCEPTION_VERSION_2);
  EXPECT_EQ(exception.ExceptionFlags, 0u);
  EXPECT_EQ(exception.TimeStamp.Seconds, 0);
  for (uint32_t version : {exception.VelaConfData.Version, exception.SystemConfData.Version,
                           exception.ErrorData.Version, exception.UserData.Version})
    EXPECT_EQ(version, PYLEXCPART_VERSION_1);
  EXPECT_EQ(exception.ErrorData.Error.Status, 0u);
  EXPECT_EQ(exception.UserData.UserBuf.pBuffer, nullptr);
}

struct ValidateCase {
  const char* name;
  void (*change)(PYLEXCEPTION&);
  uint32_t returnCode;  // 0: accepted
  int32_t position;
};

char userBytes[8];

const ValidateCase kValidateCases[] = {
    {"Default", [](PYLEXCEPTION&) {}, 0, 0},
    {"Version1", [](PYLEXCEPTION& e) { e.Version = 1; }, PYLRC_INVALID_PARAMETER, 1},
    {"WrongSignature", [](PYLEXCEPTION& e) { e.Signature = 0x594C4559; }, PYLRC_INVALID_PARAMETER,
     1},
    {"UserLengthBeyondBuffer",
     [](PYLEXCEPTION& e) {
       e.UserData.UserBuf = PYLBUFFER{0, sizeof userBytes, userBytes};
       e.UserData.UserBufLen = 10;
     },
     PYLRC_BUFFER_ERROR, 2},
    {"NegativeUserLength", [](PYLEXCEPTION& e) { e.UserData.UserBufLen = -1; }, PYLRC_BUFFER_ERROR,
     2},
    {"UserLengthWithinBuffer",
     [](PYLEXCEPTION& e) {
       e.UserData.UserBuf = PYLBUFFER{0, sizeof userBytes, userBytes};
       e.UserData.UserBufLen = 8;
     },
     0, 0},
    {"BufferLengthWithoutPointer",
     [](PYLEXCEPTION& e) {
       e.UserData.UserBuf = PYLBUFFER{0, 8, nullptr};
     },
     PYLRC_BUFFER_ERROR, 1},
    {"ClaimedLibraryBlockThatIsNone",
     [](PYLEXCEPTION& e) {
       e.UserData.UserBuf = PYLBUFFER{PYLBUFFER_LIBRARY, 8, userBytes};
     },
     PYLRC_BUFFER_ERROR, 2},
};

class ExceptionValidate : public CoreTest, public ::testing::WithParamInterface<ValidateCase> {};

TEST_P(ExceptionValidate, RefusesAtTheFirstFailedCheck) {
  HPYL handle = newConnection();
  PYLEXCEPTION exception;
  defaultException(exception);
  GetParam().change(exception);
  EXPECT_EQ(pylErrorValidate(handle, &exception), GetParam().returnCode == 0 ? 1 : 0);
  if (GetParam().returnCode) {
    EXPECT_RECORDED(GetParam().returnCode, GetParam().position);
    EXPECT_EQ(mainError().errorType, PYLETYPE_API);
  } else {
    EXPECT_EQ(mainError().returnCode, 0u);
  }
  endConnection(handle);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExceptionValidate, ::testing::ValuesIn(kValidateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, MissingExceptionRecordIsAnInvalidParameter) {
  EXPECT_EQ(pylErrorValidate(0, nullptr), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
}

// A connection with an element, a queue, a node name and a theme whose
// service and component are known.
class ExceptionCompletion : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    handle_ = newConnection(PYL_ELEMENT_SERVER);
    connection_ = resolveConnection(handle_);
    copyField(connection_->elementName, "ORDERSERVER");
    copyField(connection_->exits.details.InputQueue, "SRVQ@QM1@NET1@MQSeries");
    context_ = connection_->context;
    savedNode_ = context_->sysConfig;
    std::memset(context_->sysConfig.nodeName, ' ', PYL_NODE_NAME_MAX);
    std::memcpy(context_->sysConfig.nodeName, "NODEA", 5);
    context_->sysConfig.nodeName[PYL_NODE_NAME_MAX] = '\0';
    PylTheme* block = nullptr;
    ASSERT_EQ(pylThemeAccess(handle_, PYLTHEME_ALLOCATE, 0, &block), 1);
    theme_ = block;
    copyField(theme_->ete.serviceName, "ORDERS");
    copyField(theme_->ete.componentName, "BOOKING");
    defaultException(exception_);
    profile_.Version = PYLERRPROFILE_VERSION_1;
  }
  void TearDown() override {
    context_->callType = 0;
    context_->sysConfig = savedNode_;
    if (registered_)
      pylThemeClose(context_, handleOf(theme_));
    else
      pylThemeRelease(context_, handleOf(theme_));
    osl::setClockForTesting({});
    endConnection(handle_);
  }
  void registerTheme() {
    pylThemeRegister(handleOf(theme_));
    registered_ = true;
  }
  void complete() { pylBuildDefaultException(handle_, &profile_, theme_, &exception_); }

  HPYL handle_ = 0;
  PylConnection* connection_ = nullptr;
  PylThreadContext* context_ = nullptr;
  PylSystemConfig savedNode_{};
  PylTheme* theme_ = nullptr;
  bool registered_ = false;
  PYLEXCEPTION exception_{};
  PYLERRPROFILE profile_{};
};

TEST_F(ExceptionCompletion, ElementFlagsFillOnlyTheirFieldsAndClearTheRest) {
  registerTheme();
  std::strcpy(exception_.VelaConfData.QueueName, "LEFTOVER");
  profile_.VelaConfigFlags = PYLEPVELA_ELEMENT_NAME | PYLEPVELA_NODE_NAME;
  complete();
  const PYLVELACONFDATA& vela = exception_.VelaConfData;
  EXPECT_EQ(exception_.ExceptionFlags, PYLEXC_VELA_CONFIG);
  EXPECT_STREQ(vela.ElementName, "ORDERSERVER");
  EXPECT_EQ(std::string(vela.NodeName, sizeof vela.NodeName),
            std::string("NODEA") + std::string(59, '\0'));
  EXPECT_STREQ(vela.QueueName, "");
  EXPECT_STREQ(vela.ServiceName, "");
  EXPECT_EQ(vela.ElementType, 0);
}

TEST_F(ExceptionCompletion, EveryElementFieldFromConnectionAndRegisteredTheme) {
  registerTheme();
  profile_.VelaConfigFlags = 0x3F;
  complete();
  const PYLVELACONFDATA& vela = exception_.VelaConfData;
  EXPECT_EQ(vela.ElementType, PYL_ELEMENT_SERVER);
  EXPECT_STREQ(vela.QueueName, "SRVQ@QM1@NET1@MQSeries");
  EXPECT_STREQ(vela.ServiceName, "ORDERS");
  EXPECT_STREQ(vela.ComponentName, "BOOKING");
}

TEST_F(ExceptionCompletion, UnregisteredThemeNamesItsServiceOnlyDuringAPutRequest) {
  profile_.VelaConfigFlags = PYLEPVELA_SERVICE_NAME | PYLEPVELA_COMPONENT_NAME;
  complete();
  EXPECT_STREQ(exception_.VelaConfData.ServiceName, "");
  context_->callType = PYLCALLTYPE_PUTREQUEST;
  complete();
  EXPECT_STREQ(exception_.VelaConfData.ServiceName, "ORDERS");
  EXPECT_STREQ(exception_.VelaConfData.ComponentName, "");
}

TEST_F(ExceptionCompletion, TimeStampComesFromTheClockAndItsFlagIsNeverCleared) {
  osl::setClockForTesting([] { return osl::WallTime{1700000000, 250}; });
  profile_.TimeFlags = PYLEPTIME_STAMP;
  complete();
  EXPECT_EQ(exception_.TimeStamp.Seconds, 1700000000);
  EXPECT_EQ(exception_.TimeStamp.Millisecs, 250);
  profile_.TimeFlags = 0;
  complete();
  EXPECT_EQ(exception_.TimeStamp.Seconds, 0);
  EXPECT_EQ(exception_.TimeStamp.Millisecs, 0);
  EXPECT_EQ(exception_.ExceptionFlags, PYLEXC_TIMESTAMP);
}

TEST_F(ExceptionCompletion, SystemConfigurationOfTheThread) {
  copyField(context_->sysConfig.programName, "orderd");
  copyField(context_->sysConfig.userId, "alice");
  copyField(context_->sysConfig.domainName, "SALES");
  exception_.ErrorData.CallType = 7;
  profile_.SystemConfigFlags = 1;
  complete();
  const PYLSYSCONFDATA& system = exception_.SystemConfData;
  EXPECT_EQ(exception_.ExceptionFlags, PYLEXC_SYSTEM_CONFIG);
  EXPECT_EQ(system.EnvironmentType, PYLENV_INTEL_WINDOWS_NT);
  EXPECT_STREQ(system.ProgramName, "orderd");
  EXPECT_STREQ(system.UserId, "alice");
  EXPECT_STREQ(system.DomainName, "SALES");
  EXPECT_EQ(system.ProcessId, osl::processId());
  EXPECT_EQ(system.ThreadId, static_cast<uint32_t>(osl::threadId()));
  EXPECT_EQ(exception_.ErrorData.CallType, 7);  // error data is the profile's to fill
}

}  // namespace
}  // namespace pyl::test
