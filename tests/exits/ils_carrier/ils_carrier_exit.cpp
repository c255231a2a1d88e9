// A test double: a user service exit of method 4 that carries the
// inline-service data its sender was given to its partner on the other
// side in its trailer, and hands them there to the application that gets
// the message; at its connect it hands the application what it was given,
// and at a send it hands the sender back what it carried. It takes part in
// sends to native servers too, so that publications and subscriptions get
// back what they carried.
#include "pyl/pyl_exit.h"
#include "pyl/pyl_exit_entry.h"
#include "pyl/pyl_service_exit.h"

namespace {

// What the application gave the exit at its connect comes back to it as
// the exit's answer.
int32_t initialise(PYLXCTL*, PYLXINIT* init, uint32_t) {
  if (init->Version < 4 || !init->OwnIlsData) return 1;
  const auto* own = static_cast<const PYLXILSENTRY*>(init->OwnIlsData);
  init->IlsAnswer = PYLBUFFER{0, own->Length, const_cast<PYLXILSENTRY*>(own + 1)};
  init->IlsAnswerWord = own->DataWord;
  return 1;
}

int32_t terminate(PYLXCTL*, uint32_t) { return 1; }

int32_t onSend(PYLXCTL*, PYLSERVSEND* record, PYLSERVACT_2* actions) {
  if (!record->ILSPresent) return 1;
  actions->Actions |= PYLSACT_TRAILER | PYLSACT_ILSDATA;
  actions->Trailer = PYLBUFFER{0, record->ILSLength, record->pILSData};
  actions->ILSData = actions->Trailer;
  actions->ILSWord = record->ILSWord;
  return 1;
}

int32_t onReceive(PYLXCTL*, PYLSERVRCVE* record, PYLSERVACT_2* actions) {
  if (!record->pTrailer) return 1;
  actions->Actions |= PYLSACT_ILSDATA;
  actions->ILSData = PYLBUFFER{0, record->TrailerLength, const_cast<char*>(record->pTrailer)};
  // The core keeps the word as the data's length: what the application's
  // get reports.
  actions->ILSWord = record->TrailerLength;
  return 1;
}

const PYLXFUNC kTable[] = {
    reinterpret_cast<PYLXFUNC>(initialise), reinterpret_cast<PYLXFUNC>(terminate),
    reinterpret_cast<PYLXFUNC>(onSend), reinterpret_cast<PYLXFUNC>(onReceive)};

const PYLXIT kDescriptor =
    pylExitDescriptor(PYLXTYPE_SERVICE, 5, 4, PYLSVCOPT_TRAILER | PYLSVCOPT_ALWAYS, 4, kTable);

}  // namespace

PYL_EXIT_ENTRY_POINT(kDescriptor)
