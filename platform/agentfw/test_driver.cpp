/*
 * Lets tests play the part of the framework: open a request on a table, sample it, send a command,
 * read a log. A request is built as a detail with its filters, passed to OpenRequest and then used
 * through TestRequest, which owns it. resetFramework clears the state the whole process shares, so
 * tests should call it before they register anything.
 */
#include "agentfw/test_driver.h"

#include <fstream>

#include "agentfw/agent_places.h"
#include "agentfw/automation_capsule.h"
#include "command_dispatch.h"
#include "framework_state.h"
#include "report_request.h"
#include "subnodes.h"

namespace agentfw {

std::unique_ptr<TestRequest> TestRequest::open(const RequestSpec& spec) {
  auto detail = detailFor(spec.table);
  // Null when no detail can be had for the table, and below when the request does not open;
  // callers check before sampling.
  if (detail == nullptr) return nullptr;
  detail->situation = spec.situation;
  detail->interval = spec.interval;
  detail->destination = spec.destination;
  detail->sampletype = spec.sampletype;
  detail->rowLimit = spec.rowLimit;
  detail->subnodes = spec.subnodes;
  for (const FilterSpec& filter : spec.filters) {
    // A filter with a number is stored as 4 binary bytes, any other as padded text, to fit the
    // comparison the column uses.
    if (filter.number)
      detail->addNumberFilter(filter.column, filter.oper, *filter.number);
    else
      detail->addTextFilter(filter.column, filter.oper, filter.text);
  }
  auto request = OpenRequest::open(std::move(detail));
  if (request == nullptr) return nullptr;
  return std::unique_ptr<TestRequest>(new TestRequest(std::move(request)));
}

TestRequest::TestRequest(std::unique_ptr<OpenRequest> request) : request_(std::move(request)) {}
TestRequest::~TestRequest() = default;

bool TestRequest::sample() { return request_->sample(); }
tavo& TestRequest::table() { return request_->table(); }

std::vector<std::string> TestRequest::rows() {
  std::vector<std::string> copies;
  tavo& table = request_->table();
  // Built with an explicit length, since a row is binary and may hold zero bytes. The copies
  // outlive the next sample.
  for (uint32_t i = 0; i < table.NumDataItems(); ++i)
    copies.emplace_back(table.Data(static_cast<int>(i)), table.RowSize());
  return copies;
}

bool runLoader() { return Framework::get().runLoaderOnce(); }

std::vector<std::string> tableNames() { return Framework::get().tableNames(); }

CommandOutcome sendCommand(const std::string& command, tavo* request, int row) {
  TavoAutomationCapsule capsule(command, request, row);
  CommandOutcome outcome;
  // The capsule lives only for this call, so its outcome is copied out before returning.
  outcome.callbackResult = dispatchCommand(&capsule);
  outcome.result = capsule.Results();
  outcome.message = capsule.Message();
  outcome.finished = capsule.Finished();
  return outcome;
}

std::vector<std::string> readLog(const std::string& logName) {
  // A missing log reads as no lines, the same as an empty one.
  std::ifstream file(logFolder() + "/" + logName + ".log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

void resetFramework() {
  Framework::get().resetForTesting();
  SubnodeRegistry::get().resetForTesting();
}

}  // namespace agentfw
