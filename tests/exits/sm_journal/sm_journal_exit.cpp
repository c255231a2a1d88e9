// A test double: a system-management exit of the level and method given at
// build time that hands every end-to-end report to its test's journal and
// answers as the journal says.
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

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

template <uint32_t Slot>
int32_t report(PYLXCTL* ctl, void* record, void* workflow) {
  if (journal.record)
    journal.record(journal.context, ctl->hPyl, SM_METHOD, SM_LEVEL, Slot, record, workflow);
  if (journal.throwSlot == Slot) throw std::runtime_error("journal exit throws");
  answer(Slot, record);
  return journal.answer;
}

template <uint32_t... Slots>
constexpr auto makeTable(std::integer_sequence<uint32_t, Slots...>) {
  return std::array<PYLXFUNC, sizeof...(Slots) + 2>{
      reinterpret_cast<PYLXFUNC>(initialise), reinterpret_cast<PYLXFUNC>(terminate),
      reinterpret_cast<PYLXFUNC>(report<Slots + 2>)...};
}

const auto kTable = makeTable(std::make_integer_sequence<uint32_t, SM_FUNCTIONS - 2>{});

const PYLXIT kDescriptor =
    pylExitDescriptor(PYLXTYPE_SYSMGMT, SM_LEVEL, SM_METHOD, 0, SM_FUNCTIONS, kTable.data());

}  // namespace

PYL_EXIT_ENTRY_POINT(kDescriptor)
