/*
 * Gives table code one process-wide report agent: the one a caller has bound, or a default built
 * on first use while none is bound.
 */
#include "juqtables/report_agent.h"

#include <atomic>

namespace juqtables {
namespace {

std::atomic<ReportAgent*> bound{nullptr};

ReportAgent& defaultAgent() {
  static ReportAgent* agent = new ReportAgent;  // lives until exit: requests may close late
  return *agent;
}

}  // namespace

ReportAgent::ReportAgent() {
  requests_.SetContainer(nullptr, "GlobalInfo hoz_Sample list");
  lumetra_.SetContainer(nullptr, "GlobalInfo Lumetra list");
}

void ReportAgent::ListBFNames(TableFrame&, char*) {}

// The agent stays the caller's to keep alive; binding null brings the default back.
void SetReportAgent(ReportAgent* agent) { bound.store(agent); }

ReportAgent& Reports() {
  ReportAgent* agent = bound.load();
  return agent ? *agent : defaultAgent();
}

}  // namespace juqtables
