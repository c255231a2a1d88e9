// Real attached inline services for the model's tests: the agent's anchor
// in shared memory, an application entry filled as an exit registers it,
// and the agent's AvoAnchor attached to it. The test makes the reference
// active itself and ends the service as the router does.
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "hozbase/avo_anchor.h"
#include "hozbase/init_anchor.h"
#include "hozbase/lock.h"
#include "hozbase/notify.h"
#include "hozbase/proc_info.h"
#include "hozmodel/stat_be_item.h"

namespace hoz::testing {

struct ServiceSetup {
  std::string name = "PAYROLL";
  uint32_t kind = 1;
  std::string queue = "Q1@QM1@NET1@MSMQ";
  std::string node = "node1";
  uint32_t perfInterval = 0;
  uint32_t perfType = 0;
  uint32_t environment = 0x01010000;
  int32_t retaininterval = 0;
  // The identity the service registers with; the test process's own when
  // unset.
  const ProcInfo* identity = nullptr;
};

class ServiceBench {
 public:
  ServiceBench();
  ~ServiceBench();

  // Attaches the service and makes its reference active: the anchor, or
  // none when attaching failed.
  AvoAnchor* Attach(const ServiceSetup& setup);
  // The service ends: the reference ends (and goes when nothing keeps it),
  // the entry is freed and the anchor destroyed.
  void End(AvoAnchor* anchor);
  ApplicationEntry& Entry(AvoAnchor* anchor);

  std::unique_ptr<InitAnchor> agent;

 private:
  struct Service {
    std::unique_ptr<Notify> clientEvent;
    std::unique_ptr<AvoAnchor> anchor;
  };
  // Takes a free entry and fills it as the exit would: its index, or
  // kNoEntry when none is free.
  int fillEntry(const ServiceSetup& setup);
  std::vector<Service> services;
  std::unique_ptr<Notify> pendingEvent;
};

// A program the test starts and ends: sleeps until killed.
struct Sleeper {
  Sleeper();
  ~Sleeper();
  void Kill();
  ProcInfo identity{"/bin/sleep", "600", "", ""};

 private:
  bool killed = false;
};

// The identity a started process registers with: its id, a time of its own.
ProcInfo RegisteredAs(const ProcInfo& started);

// Kills and reaps a process the test (or the model for it) started.
void KillStarted(const ProcInfo& identity);

// Kills and reaps every program this test process started that still
// runs (the model's starts included, listed or not): none may outlive the
// test holding its output.
void KillStartedChildren();

}  // namespace hoz::testing
