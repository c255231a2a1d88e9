#include <cstring>

#include "agent/model_note.h"
#include "control/command_status.h"
#include "hozmodel/model_hooks.h"
#include "hozmodel/stat_be_list.h"

namespace hoz {
namespace {

// Runs fn with the element lock held; 40 (reported) without an element.
template <class Fn>
int underElement(StatBEItem* element, const char* given, Fn fn) {
  int status = kStatusOk;
  if (!element) {
    HOZ_STATUS(status, kStatusNameNotFound, given);
    return status;
  }
  element->Lock();
  fn(*element, status);
  element->Unlock();
  return status;
}

void startCommand(StatBEItem& element, int& status) {
  if (element.ObjElementType != kKindBusiness) {
    HOZ_STATUS(status, kStatusNotServer, nullptr);
    return;
  }
  if (element.AutoStartSubnode(status, 0, 0, nullptr, nullptr)) return;
  // A failed automatic start read the same settings a plain start would:
  // trying again would only report the same fault a second time.
  if (status == kStatusOk || status == kStatusAutostartOff) element.StartSubnode(status);
}

void stopCommand(StatBEItem& element, int& status) {
  if (element.ObjElementType != kKindBusiness) {
    HOZ_STATUS(status, kStatusNotServer, nullptr);
    return;
  }
  element.StopSubnode(status);
}

int costOf(StatBEItem* element, const char* given, int option, int value) {
  int status = kStatusOk;
  if (!element) {
    HOZ_STATUS(status, kStatusNameNotFound, given);
    return status;
  }
  Agent().UpdateCost(element->Name, element->ObjElementType, option, value, status);
  return status;
}

int availabilityOf(StatBEItem* element, const char* given, int option) {
  int status = kStatusOk;
  if (!element) {
    HOZ_STATUS(status, kStatusNameNotFound, given);
    return status;
  }
  Agent().UpdateAvailability(element->Name, element->ObjElementType, option, status);
  return status;
}

using ControlHook = void (*)(StatBEItem&, const TraceControl&);

int traceCommand(StatBEItem* element, const TraceControl& controls, ControlHook hook, bool ete) {
  if (!element) return kStatusNameNotFound;
  int status = kStatusOk;
  element->Lock();
  if (element->ObjElementType != kKindClient) {
    HOZ_STATUS(status, kStatusNotClient, nullptr);
  } else if (!element->HasActive()) {
    status = kStatusNoAttachedService;
  } else if (hook) {
    hook(*element, controls);
  } else {
    for (GenericItem* i = element->anchorList.Head(); i; i = i->Next())
      if (AvoAnchor* anchor = static_cast<AnchorRef*>(i->Object())->Anchor())
        ete ? anchor->UpdateEteControls(controls) : anchor->UpdateInflightControls(controls);
  }
  element->Unlock();
  return status;
}

}  // namespace

int StatBEList::StartSubnodebyName(const char* name) {
  StatBEItem* element = FindSubnode(name);
  if (!element && Agent().CheckName(name)) element = AddSubnode(name, kKindBusiness);
  return underElement(element, name, startCommand);
}

int StatBEList::StartSubnodebyQueue(const char* queue) {
  return underElement(FindSubnodebyQueue(queue), queue, startCommand);
}

int StatBEList::StopSubnodebyName(const char* name) {
  return underElement(FindSubnode(name), name, stopCommand);
}

int StatBEList::StopSubnodebyQueue(const char* queue) {
  return underElement(FindSubnodebyQueue(queue), queue, stopCommand);
}

int StatBEList::UpdateCostbyName(const char* name, int option, int value) {
  return costOf(FindSubnode(name), name, option, value);
}

int StatBEList::UpdateCostbyQueue(const char* queue, int option, int value) {
  return costOf(FindSubnodebyQueue(queue), queue, option, value);
}

int StatBEList::UpdateAvailabilitybyName(const char* name, int option) {
  return availabilityOf(FindSubnode(name), name, option);
}

int StatBEList::UpdateAvailabilitybyQueue(const char* queue, int option) {
  return availabilityOf(FindSubnodebyQueue(queue), queue, option);
}

int StatBEList::EteTrace(const char* name, const TraceControl& controls) {
  return traceCommand(FindSubnode(name), controls, Hooks().UpdateEteControlData, true);
}

int StatBEList::InflightTrace(const char* name, const TraceControl& controls) {
  return traceCommand(FindSubnode(name), controls, Hooks().UpdateInflightControlData, false);
}

int StatBEList::StartSubnode(int force, int checkSubsystem, const char* subsystem,
                             const char* subsystemId) {
  for (StatBEItem* e = First(); e; e = static_cast<StatBEItem*>(e->listItem.NextObject())) {
    if (e->IsClient() || !e->StartRecord[0]) continue;
    int status = kStatusOk;
    e->Lock();
    e->AutoStartSubnode(status, force, checkSubsystem, subsystem, subsystemId);
    e->Unlock();
  }
  return 1;
}

int StatBEList::StartSubnode(const char* startRecord, const char* name, int kind) {
  StatBEItem* element = AddSubnode(name, kind);
  if (!element) return 0;
  element->Lock();
  const char* given = startRecord ? startRecord : "";
  if (std::strncmp(element->StartRecord, given, kElementNameBytes) != 0) {
    std::strncpy(element->StartRecord, given, kElementNameBytes);
    element->StartRecord[kElementNameBytes] = '\0';
    element->AutoStartDone = 0;
  }
  element->Unlock();
  return 1;
}

}  // namespace hoz
