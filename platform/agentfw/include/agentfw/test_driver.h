// Drives the framework without HTTP: opens and closes report requests, runs
// samples, fires timers, sends automation commands and reads logs, so table
// and agent tests see what the framework would do.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agentfw/avo_timer.h"
#include "agentfw/tavo.h"
#include "agentfw_export.h"

namespace agentfw {

struct FilterSpec {
  std::string column;  // any case; stored in upper case
  _IntfOper oper = AVO_OPER_EQ;
  std::string text;               // a text filter's value
  std::optional<int32_t> number;  // set: an integer filter
};

struct RequestSpec {
  std::string table;  // "APPL.TABLE"
  std::string situation;
  uint32_t interval = 0;
  std::string destination;
  int sampletype = 0;
  uint32_t rowLimit = 100000;  // InsertRow refuses rows beyond it
  std::vector<std::string> subnodes;
  std::vector<FilterSpec> filters;
};

// A request on `table` with nothing else set, and filters with operator 1
// unless another is given.
inline RequestSpec requestOn(const std::string& table) {
  RequestSpec request;
  request.table = table;
  return request;
}
inline FilterSpec textFilter(const std::string& column, const std::string& text,
                             _IntfOper oper = AVO_OPER_EQ) {
  FilterSpec filter;
  filter.column = column;
  filter.text = text;
  filter.oper = oper;
  return filter;
}
inline FilterSpec numberFilter(const std::string& column, int32_t number,
                               _IntfOper oper = AVO_OPER_EQ) {
  FilterSpec filter;
  filter.column = column;
  filter.number = number;
  filter.oper = oper;
  return filter;
}

class OpenRequest;

// One open request; closing it (destruction) deletes its table object.
class AGENTFW_EXPORT TestRequest {
 public:
  // Null when the table is not registered or its manager made no object.
  static std::unique_ptr<TestRequest> open(const RequestSpec& spec);
  ~TestRequest();
  TestRequest(const TestRequest&) = delete;
  TestRequest& operator=(const TestRequest&) = delete;

  // Takes one sample; false when the table's sample threw.
  bool sample();
  tavo& table();
  // Copies of the rows of the last sample, RowSize() bytes each.
  std::vector<std::string> rows();

 private:
  explicit TestRequest(std::unique_ptr<OpenRequest> request);
  std::unique_ptr<OpenRequest> request_;
};

struct CommandOutcome {
  int callbackResult = 0;  // what the callback returned
  int result = 0;          // the capsule's SetResults
  std::string message;     // the capsule's SetMessage
  bool finished = false;   // FinishedAutomationCommand was called
};

// Runs the registered loader unless it ran before; false without a loader.
AGENTFW_EXPORT bool runLoader();
// Registered table names, in registration order.
AGENTFW_EXPORT std::vector<std::string> tableNames();
// Sends `command` ("UQ -start ...") on `request` (may be null) and its row.
AGENTFW_EXPORT CommandOutcome sendCommand(const std::string& command, tavo* request, int row);
// The lines of <logName>.log in the log folder.
AGENTFW_EXPORT std::vector<std::string> readLog(const std::string& logName);
// With manual timers new timers expire only through fireTimer.
AGENTFW_EXPORT void setManualTimers(bool manual);
AGENTFW_EXPORT bool fireTimer(TAVRA_TIMER* timer);
// Forgets the loader, tables, callbacks, identity, subnodes and a past
// shutdown.
AGENTFW_EXPORT void resetFramework();

}  // namespace agentfw
