// What the report requests ask of the agent process around them: its list
// of open report requests, the end-to-end watch list, whether termination
// is in progress or the watch add-on is up, and the business-flow names.
// The agent binds its implementation once at start-up; until then a
// default stands in that owns both lists, never terminates, has no add-on
// and knows no business flow.
#pragma once

#include "hozbase/generic_list.h"

namespace juqtables {

class TableFrame;

class ReportAgent {
 public:
  ReportAgent();
  virtual ~ReportAgent() = default;
  ReportAgent(const ReportAgent&) = delete;
  ReportAgent& operator=(const ReportAgent&) = delete;

  // "GlobalInfo hoz_Sample list": every set-up request, newest first.
  virtual hoz::LockedList& RequestList() { return requests_; }
  // "GlobalInfo Lumetra list": the end-to-end watch references.
  virtual hoz::LockedList& LumetraList() { return lumetra_; }
  // 1 while the agent is terminating: new requests are not set up.
  virtual int TerminateInProgress() { return 0; }
  // 1 when the end-to-end watch add-on is loaded and usable.
  virtual int LumetraInitialized() { return 0; }
  // Under the flow-name lock, for each business-flow name in ascending
  // order: writes it into the row's response column and adds the row.
  virtual void ListBFNames(TableFrame& table, char* row);

 private:
  hoz::LockedList requests_;
  hoz::LockedList lumetra_;
};

// Binds the agent's implementation (null: the default again); the caller
// keeps it alive while bound and binds before any request opens.
void SetReportAgent(ReportAgent* agent);
ReportAgent& Reports();

}  // namespace juqtables
