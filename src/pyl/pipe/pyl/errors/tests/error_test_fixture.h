// Elements opened from the error fixture directory, and failed calls on
// them: the gate marks the call, the test records the failure and fills
// the call record as the core would, and the end of the call runs the
// error profile.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/call_record.h"
#include "core/thread_context.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error.h"
#include "road/tests/message_road_fixture.h"

namespace pyl::test {

// A call of the type in progress on the connection that failed with the
// return code, ended by finish() (or the destructor).
class FailedCall {
 public:
  FailedCall(HPYL handle, uint32_t callType, uint32_t returnCode = 99);
  ~FailedCall() { finish(); }
  FailedCall(const FailedCall&) = delete;
  FailedCall& operator=(const FailedCall&) = delete;

  PYLCALLRECORD& record() { return *callRecordOf(context_); }
  PylThreadContext& context() { return *context_; }
  // The message of the failed put as the put checks note it.
  void notifyMessage(std::string& data);
  // The end of the call; the status the caller then reads.
  const PYLERROR& finish();

 private:
  PylThreadContext* context_ = nullptr;
  int32_t marked_ = 0;
  bool finished_ = false;
};

// A version 5 workflow of the service with a route to each queue.
class ErrorTestWorkflow {
 public:
  ErrorTestWorkflow(const char* service, std::initializer_list<const char*> queues);
  PYLWFLOW_5* get() { return reinterpret_cast<PYLWFLOW_5*>(bytes_.data()); }
  PYLWROUTE_4& route(uint32_t index) { return *pylWorkflowRoute(get(), index); }

 private:
  std::vector<char> bytes_;
};

class ErrorProfileTest : public MessageRoadTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static std::string readFile(const std::string& path);
  // The exception messages on the reader's input queue, taken off it.
  std::vector<PYLEXCEPTION> exceptionMessages(HPYL reader,
                                              std::vector<std::string>* fronts = nullptr);
  // Opens the exception reader, a client and RAWSERVER and sends the client's
  // request of the data and tag to the server; TearDown closes them.
  void openRequestRoad(const std::string& data, const std::string& tag = "");
  HPYL reader_ = 0;
  HPYL client_ = 0;
  HPYL server_ = 0;

  std::string folder_;
  std::string userLog_;
  std::string sysLog_;
};

}  // namespace pyl::test
