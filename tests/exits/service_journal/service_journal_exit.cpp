// A test double: a service exit that attaches a trailer naming itself on
// send and reports on receive whether it was handed that trailer.
#include <cstdio>
#include <cstring>

#include "pyl/pyl_exit.h"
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

int32_t onSend(PYLXCTL*, PYLSERVSEND*, PYLSERVACT_2* actions) {
  note("s" TEST_EXIT_LETTER);
  actions->Actions |= PYLSACT_TRAILER;
  actions->Trailer = PYLBUFFER{0, static_cast<uint32_t>(std::strlen(trailerText)), trailerText};
  return journal.result;
}

int32_t onReceive(PYLXCTL*, PYLSERVRCVE* record, PYLSERVACT_2*) {
  char event[64];
  if (record->pTrailer && record->TrailerLength < 32)
    std::snprintf(event, sizeof event, "r%s:%.*s", TEST_EXIT_LETTER,
                  static_cast<int>(record->TrailerLength), record->pTrailer);
  else
    std::snprintf(event, sizeof event, "r%s:-", TEST_EXIT_LETTER);
  note(event);
  return journal.result;
}

const PYLXFUNC kTable[] = {reinterpret_cast<PYLXFUNC>(initialise),
                           reinterpret_cast<PYLXFUNC>(terminate),
                           reinterpret_cast<PYLXFUNC>(onSend),
                           reinterpret_cast<PYLXFUNC>(onReceive)};

const PYLXIT kDescriptor{PYLXIT_SIGNATURE, PYLXIT_VERSION, PYLXTYPE_SERVICE, 5, 1,
                         TEST_EXIT_METHOD,  PYLSVCOPT_TRAILER, 4, kTable};

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t pylExitEntry(const PYLXIT** descriptor) {
  *descriptor = &kDescriptor;
  return 1;
}
