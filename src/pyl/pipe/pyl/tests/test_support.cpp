#include "test_support.h"

#include <thread>

#include "buffer_blocks.h"
#include "record_error.h"

namespace pyl::test {

RecordedError mainError() {
  PylThreadContext* context = pylContextAccess();
  const PYLSUBERRINFO_1& main = context->errorInfo.Main;
  if (!(context->errorInfo.Status & PYLERRSTAT_MAIN)) return {0, 0, 0};
  return {main.LastReturnCode, main.LastPosition, main.LastErrorType};
}

void clearErrors() { clearRecordedErrors(*pylContextAccess()); }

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
