#include "core/tests/test_support.h"

#include <filesystem>
#include <thread>

#include "core/buffer_blocks.h"
#include "core/record_error.h"
#include "core/text_fields.h"

namespace pyl::test {

std::string testDataFile(const char* area, const char* name) {
  return (std::filesystem::path(VELA_TEST_DATA_DIR) / area / "tests" / "data" / name).string();
}

RecordedError mainError() {
  PylThreadContext* context = pylContextAccess();
  const PYLSUBERRINFO_1& main = context->errorInfo.Main;
  if (!(context->errorInfo.Status & PYLERRSTAT_MAIN)) return {0, 0, 0};
  return {main.LastReturnCode, main.LastPosition, main.LastErrorType};
}

void clearErrors() { clearRecordedErrors(*pylContextAccess()); }

PYLWFLOW_5* ordersWorkflow(HPYL handle) {
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "ORDERS", 0};
  PYLWFLOW_5* workflow = nullptr;
  if (pylReallocateWorkflow(handle, &service, 2, &workflow) != 1 || !workflow) {
    ADD_FAILURE() << "no workflow: " << mainError().returnCode;
    return nullptr;
  }
  workflow->RouteCount = 2;
  PYLWROUTE_4& in = *pylWorkflowRoute(workflow, 0);
  copyField(in.TargetQueue, "IN@QM@NET@MQSeries");
  in.Type = PYL_APPTYPE_SERVER;
  in.TargetRelease = 320;
  PYLWROUTE_4& back = *pylWorkflowRoute(workflow, 1);
  copyField(back.TargetQueue, "BACK@QM@NET@MQSeries");
  back.Type = PYL_APPTYPE_CLIENT;
  return workflow;
}

HPYL newConnection(int32_t elementType) {
  HPYL handle = 0;
  EXPECT_EQ(connectionCreate(elementType, &handle), 1);
  return handle;
}

void endConnection(HPYL handle) {
  PylConnection* connection = resolveConnection(handle);
  ASSERT_NE(connection, nullptr);
  pylBufferTerminate(handle, PYL_SCOPE_CONNECTION);
  connectionDetach(*connection);
  pylBufferRelease(0, connection);
}

void onFreshThread(const std::function<void()>& work) {
  std::thread([&] {
    work();
    if (PylThreadContext* context = contextOfThread(pthread_self())) pylTerminateThread(context);
  }).join();
}

}  // namespace pyl::test
