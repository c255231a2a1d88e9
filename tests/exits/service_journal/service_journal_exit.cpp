// A test double: a service exit that attaches a trailer naming itself on
// send and reports on receive whether it was handed that trailer.
#include <cstdio>
#include <cstring>

#include "pyl/pyl_exit.h"
#include "pyl/pyl_exit_entry.h"
#include "pyl/pyl_service_exit.h"
#include "test_exits/service_journal.h"

namespace {

test_exits::ServiceJournal journal;
char trailerText[] = "trailer-" TEST_EXIT_LETTER;

void note(const char* event) {
  if (journal.record) journal.record(journal.context, event);
}

int32_t initialise(PYLXCTL* ctl, PYLXINIT*, uint32_t) {
  ctl->HandleContext = reinterpret_cast<uintptr_t>(&journal);
  return 1;
}

int32_t terminate(PYLXCTL*, uint32_t) { return 1; }

#if TEST_EXIT_LEVEL == 3
using SendRecord = PYLSERVSEND_3;
using ReceiveRecord = PYLSERVRCVE_3;
#else
using SendRecord = PYLSERVSEND;
using ReceiveRecord = PYLSERVRCVE;
#endif

template <typename T>
uint32_t versionOf(const T* record) {
  return record ? record->Version : 0;
}

// A level 3 exit also notes the versions of the records it was handed:
// record/options/message/format, and whether a workflow copy came.
void noteVersions(const char* direction, uint32_t record, uint32_t options, const void* message,
                  const PYLMSGFMTDTL* format, const void* workflow) {
  if (TEST_EXIT_LEVEL != 3 || !journal.record) return;
  char event[64];
  std::snprintf(event, sizeof event, "%s%s:v%u/%u/%u/%u/%s", direction, TEST_EXIT_LETTER, record,
                options, versionOf(static_cast<const PYLMSG_2*>(message)), versionOf(format),
                workflow ? "w" : "-");
  note(event);
}

int32_t onSend(PYLXCTL*, SendRecord* record, PYLSERVACT_2* actions) {
  note("s" TEST_EXIT_LETTER);
  noteVersions("s", record->Version, versionOf(record->pPutOptions), record->pMessage,
               record->pFormat, record->pWorkflow);
  actions->Actions |= PYLSACT_TRAILER | journal.sendActions;
  if (journal.trailer)
    actions->Trailer = PYLBUFFER{0, journal.trailerLength, const_cast<char*>(journal.trailer)};
  else
    actions->Trailer = PYLBUFFER{0, static_cast<uint32_t>(std::strlen(trailerText)), trailerText};
  return journal.result;
}

int32_t onReceive(PYLXCTL*, ReceiveRecord* record, PYLSERVACT_2*) {
  noteVersions("r", record->Version, versionOf(record->pGetOptions), record->pMessage,
               record->pFormat, record->pWorkflow);
  // Formatting is the costly part; a run without a journal skips it.
  if (!journal.record) return journal.result;
  char event[64];
  if (record->pTrailer && record->TrailerLength < 32)
    std::snprintf(event, sizeof event, "r%s:%.*s", TEST_EXIT_LETTER,
                  static_cast<int>(record->TrailerLength), record->pTrailer);
  else
    std::snprintf(event, sizeof event, "r%s:-", TEST_EXIT_LETTER);
  note(event);
  return journal.result;
}

const PYLXFUNC kTable[] = {
    reinterpret_cast<PYLXFUNC>(initialise), reinterpret_cast<PYLXFUNC>(terminate),
    reinterpret_cast<PYLXFUNC>(onSend), reinterpret_cast<PYLXFUNC>(onReceive)};

const PYLXIT kDescriptor = pylExitDescriptor(PYLXTYPE_SERVICE, TEST_EXIT_LEVEL, TEST_EXIT_METHOD,
                                             PYLSVCOPT_TRAILER, 4, kTable);

}  // namespace

PYL_EXIT_ENTRY_POINT(kDescriptor)
