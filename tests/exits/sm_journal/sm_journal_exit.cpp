// A test double: a system-management exit of the level and method given at
// build time that hands every end-to-end report to its test's journal and
// answers as the journal says.
#include <array>
#include <cstring>
#include <stdexcept>

#include "pyl/pyl_ete_exit.h"
#include "pyl/pyl_exit_entry.h"
#include "test_exits/sm_journal.h"

namespace {

test_exits::SmJournal journal;

int32_t initialise(PYLXCTL* ctl, PYLXINIT* init, uint32_t) {
  ctl->HandleContext = reinterpret_cast<uintptr_t>(&journal);
  if (SM_LEVEL >= 4 && init && init->InitDetails) {
    auto* details = static_cast<PYLINITDTL*>(init->InitDetails);
    std::memcpy(details->SmCtrl.ExitWords, journal.originWords, sizeof journal.originWords);
  }
  return 1;
}

int32_t terminate(PYLXCTL*, uint32_t) { return 1; }

// What the exit writes into the records the core asks it to fill.
void answer(uint32_t slot, void* record) {
  if (slot == PYLSMSLOT_STATUS && journal.fillStatus) {
    auto& status = *static_cast<PYLETESTATUS*>(record);
    std::memcpy(status.Catcher, journal.status.Catcher, sizeof status.Catcher);
    std::memcpy(status.Tag, journal.status.Tag, sizeof status.Tag);
    status.EteStyle = journal.status.EteStyle;
    status.InFlightStyle = journal.status.InFlightStyle;
    status.PerfType = journal.status.PerfType;
  } else if (slot == PYLSMSLOT_TERMINATION) {
    *static_cast<uint32_t*>(record) = journal.terminate;
  } else if (slot == PYLSMSLOT_TAG && journal.answerTag) {
    auto& tag = *static_cast<PYLETETAG*>(record);
    std::memcpy(tag.Tag, journal.tag, sizeof tag.Tag);
    tag.TagValue = journal.tagValue;
  }
}

int32_t report(PYLXCTL* ctl, uint32_t slot, void* record, void* workflow) {
  if (journal.record)
    journal.record(journal.context, ctl->hPyl, SM_METHOD, SM_LEVEL, slot, record, workflow);
  if (journal.throwSlot == slot) throw std::runtime_error("journal exit throws");
  answer(slot, record);
  return journal.answer;
}

// One entry of each slot's own type: the core calls each as its slot says.
int32_t accumulated(PYLXCTL* ctl, PYLETEACCUM* record) {
  return report(ctl, PYLSMSLOT_ACCUMULATED, record, nullptr);
}
int32_t inFlight(PYLXCTL* ctl, PYLETEINFLIGHT* record, void* workflow) {
  return report(ctl, PYLSMSLOT_IN_FLIGHT, record, workflow);
}
int32_t alert(PYLXCTL* ctl, const void* record) {
  return report(ctl, PYLSMSLOT_ALERT, const_cast<void*>(record), nullptr);
}
int32_t status(PYLXCTL* ctl, PYLETESTATUS* record) {
  return report(ctl, PYLSMSLOT_STATUS, record, nullptr);
}
int32_t performance(PYLXCTL* ctl, void* record) {
  return report(ctl, PYLSMSLOT_PERFORMANCE, record, nullptr);
}
int32_t termination(PYLXCTL* ctl, uint32_t* terminate) {
  return report(ctl, PYLSMSLOT_TERMINATION, terminate, nullptr);
}
int32_t tag(PYLXCTL* ctl, PYLETETAG* record) { return report(ctl, PYLSMSLOT_TAG, record, nullptr); }

// The descriptor names how many of these the exit's level has.
const std::array<PYLXFUNC, 9> kTable{
    reinterpret_cast<PYLXFUNC>(initialise),  reinterpret_cast<PYLXFUNC>(terminate),
    reinterpret_cast<PYLXFUNC>(accumulated), reinterpret_cast<PYLXFUNC>(inFlight),
    reinterpret_cast<PYLXFUNC>(alert),       reinterpret_cast<PYLXFUNC>(status),
    reinterpret_cast<PYLXFUNC>(performance), reinterpret_cast<PYLXFUNC>(termination),
    reinterpret_cast<PYLXFUNC>(tag)};
static_assert(SM_FUNCTIONS <= 9);

const PYLXIT kDescriptor =
    pylExitDescriptor(PYLXTYPE_SYSMGMT, SM_LEVEL, SM_METHOD, 0, SM_FUNCTIONS, kTable.data());

}  // namespace

PYL_EXIT_ENTRY_POINT(kDescriptor)
