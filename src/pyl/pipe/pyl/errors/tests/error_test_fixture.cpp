#include "errors/tests/error_test_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/buffer_blocks.h"
#include "core/call_gate.h"
#include "core/connection.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "exceptions/ems_trailer.h"
#include "exceptions/exception_record.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {

namespace fs = std::filesystem;

FailedCall::FailedCall(HPYL handle, uint32_t callType, uint32_t returnCode) {
  PylConnection* connection = nullptr;
  EXPECT_EQ(pylErrorInitCall(handle, 0, callType, &context_, &connection, &marked_), 1);
  PYL_RECORD_ERROR(returnCode, PYLOPTYPE_PYL, returnCode, 4, PYLETYPE_ERROR, "the call failed");
}

void FailedCall::notifyMessage(std::string& data) {
  record().MessageData.pNotifyMsg = data.data();
  record().MessageData.NotifyMsgLen = static_cast<int32_t>(data.size());
}

const PYLERROR& FailedCall::finish() {
  if (!finished_) {
    finished_ = true;
    pylErrorFinishCall(context_, 0, marked_);
  }
  return context_->errorStatus;
}

ErrorTestWorkflow::ErrorTestWorkflow(const char* service, std::initializer_list<const char*> queues)
    : bytes_(pylWorkflowSize5(static_cast<uint32_t>(queues.size()))) {
  get()->Version = 5;
  get()->RouteCount = static_cast<uint32_t>(queues.size());
  copyField(get()->Service.ServiceName, service);
  uint32_t index = 0;
  for (const char* queue : queues) copyField(route(index++).TargetQueue, queue);
}

void ErrorProfileTest::SetUp() {
  MessageRoadTest::SetUp();
  const fs::path here = fs::path(VELA_TEST_DATA_DIR) / "errors" / "tests";
  setenv("PYL_FIXTURE_DIRECTORY", (here / "data" / "error_fixture.txt").c_str(), 1);
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = (fs::temp_directory_path() /
             ("pyl_errors_" + std::to_string(::getpid()) + "_" + test->name()))
                .string();
  fs::create_directories(folder_);
  userLog_ = folder_ + "/pyluser.log";
  sysLog_ = folder_ + "/syslog.txt";
  setenv("PYLSYSLOGFILE", sysLog_.c_str(), 1);
  setenv("PYLEMS", "EMSSVC", 1);
  copyField(pylContextAccess()->userLog.fileName, userLog_.c_str());
}

void ErrorProfileTest::openRequestRoad(const std::string& data, const std::string& tag) {
  reader_ = openElement(PYL_ELEMENT_SERVER, "EMSREADER");
  client_ = openElement(PYL_ELEMENT_CLIENT, "ERRCLIENT");
  server_ = openElement(PYL_ELEMENT_SERVER, "RAWSERVER");
  RoadMessage request;
  request.data = data;
  request.tag = tag;
  EXPECT_EQ(send(client_, newTheme(client_), "RAWSVC", request), 1);
}

void ErrorProfileTest::TearDown() {
  for (HPYL handle : {server_, client_, reader_}) closeElement(handle);
  unsetenv("PYLSYSLOGFILE");
  unsetenv("PYLEMS");
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
  MessageRoadTest::TearDown();
}

std::string ErrorProfileTest::readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<PYLEXCEPTION> ErrorProfileTest::exceptionMessages(HPYL reader,
                                                              std::vector<std::string>* fronts) {
  std::vector<PYLEXCEPTION> found;
  const HSTOREQ input = resolveConnection(reader)->routeCache.inputRoute;
  std::string bytes;
  while (getRaw(reader, input, 0, bytes)) {
    PYLEXCEPTION exception;
    defaultException(exception);
    uint32_t length = static_cast<uint32_t>(bytes.size());
    EXPECT_EQ(pylCoreGetEMSInfo(reader, bytes.data(), &length, &exception), 1);
    if (exception.UserData.UserBuf.Status & PYLBUFFER_LIBRARY)
      pylBufferRelease(0, exception.UserData.UserBuf.pBuffer);
    if (fronts) fronts->push_back(bytes.substr(0, length));
    found.push_back(exception);
  }
  return found;
}

}  // namespace pyl::test
