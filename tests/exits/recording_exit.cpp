// A test double: an exit of the type, interface level and method given at
// build time that records every call and answers as its log says.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

#include "pyl/pyl_exit.h"
#include "pyl/pyl_exit_entry.h"
#include "test_exits/exit_log.h"

namespace {

// Every function below writes what it was given into this one object and takes its answer from it.
// Nothing here resets it, so the counts run on across initialisations.
test_exits::ExitLog exitLog;

// An exit at level 4 or more given its own inline-service data answers
// with it.
void answerOwnIlsData(PYLXINIT& init) {
  // The version is tested first, so OwnIlsData is not read from a record below level 4.
  if (init.Version < 4 || !init.OwnIlsData) return;
  const auto* entry = static_cast<const PYLXILSENTRY*>(init.OwnIlsData);
  // The data follows the entry's header; the cap leaves room for the terminator, so longer data is
  // cut.
  const size_t length = std::min<size_t>(entry->Length, sizeof exitLog.lastOwnIls - 1);
  std::memcpy(exitLog.lastOwnIls, entry + 1, length);
  exitLog.lastOwnIls[length] = '\0';
  exitLog.lastOwnIlsWord = entry->DataWord;
  std::snprintf(exitLog.ilsAnswer, sizeof exitLog.ilsAnswer, "seen %s", exitLog.lastOwnIls);
  // The answer points into exitLog, so its text outlives this call. The length leaves out the
  // terminator: "abc" gives "seen abc", length 8.
  init.IlsAnswer =
      PYLBUFFER{0, static_cast<uint32_t>(std::strlen(exitLog.ilsAnswer)), exitLog.ilsAnswer};
  init.IlsAnswerWord = entry->DataWord + 1;
}

int32_t initialise(PYLXCTL* ctl, PYLXINIT* init, uint32_t mode) {
  answerOwnIlsData(*init);
  ++exitLog.initCalls;
  exitLog.lastInitMode = mode;
  exitLog.lastInitVersion = init->Version;
  exitLog.lastDetailsVersion = *static_cast<const uint32_t*>(init->InitDetails);
  exitLog.lastCoreServices = ctl->CoreServices;
  ctl->HandleContext = reinterpret_cast<uintptr_t>(&exitLog);
  return exitLog.initResult;
}

int32_t terminate(PYLXCTL*, uint32_t mode) {
  ++exitLog.termCalls;
  exitLog.lastTermMode = mode;
  return 1;
}

// Slot 2 of service and web exits gets the action record third.
constexpr bool kSendsActions = TEST_EXIT_TYPE == PYLXTYPE_SERVICE || TEST_EXIT_TYPE == PYLXTYPE_WEB;

template <int Slot>
int32_t slot(PYLXCTL* ctl, uintptr_t, uintptr_t third, uintptr_t) {
  ++exitLog.slotCalls[Slot];
  // Replaces the record's second 32-bit word whole; exits of other types leave their third
  // argument untouched.
  if (Slot == 2 && kSendsActions && third)
    reinterpret_cast<uint32_t*>(third)[1] = exitLog.sendActions;
  // An error is recorded only for a slot result of 0 with a return code set; a 0 alone is returned
  // without one.
  if (!exitLog.slotResult && exitLog.failReturnCode && ctl && ctl->CoreServices) {
    auto record = reinterpret_cast<PYLCS_RECORDERROR>(ctl->CoreServices[PYLCS_RECORD_ERROR]);
    record(exitLog.failReturnCode, 0, exitLog.failReturnCode, 77, 2, __LINE__, "slot", "test",
           __FILE__, "Recording exit failed");
  }
  return exitLog.slotResult;
}

// Slots counts from 0 and the table's first two places are taken, hence the + 2: with
// TEST_EXIT_FUNCTIONS at 4, Slots is 0, 1 and the table ends with slot<2>, slot<3>.
template <int... Slots>
constexpr auto makeTable(std::integer_sequence<int, Slots...>) {
  return std::array<PYLXFUNC, sizeof...(Slots) + 2>{reinterpret_cast<PYLXFUNC>(initialise),
                                                    reinterpret_cast<PYLXFUNC>(terminate),
                                                    reinterpret_cast<PYLXFUNC>(slot<Slots + 2>)...};
}

const auto kTable = makeTable(std::make_integer_sequence<int, TEST_EXIT_FUNCTIONS - 2>{});

const PYLXIT kDescriptor = pylExitDescriptor(TEST_EXIT_TYPE, TEST_EXIT_LEVEL, TEST_EXIT_METHOD, 0,
                                             TEST_EXIT_FUNCTIONS, kTable.data());

}  // namespace

PYL_EXIT_ENTRY_POINT(kDescriptor)
