/*
 * One static table serves the whole process: it starts with defaults that report size 0 or simply
 * return 1, and binding overwrites all three entries at once through bound's reference.
 */
#include "ete_trailer.h"

namespace {

void* noTrailerSize(HPYL, const PylSendControl*, uint32_t* size) {
  *size = 0;
  return nullptr;
}

int32_t noTrailerBuild(HPYL, const PylSendControl*, uint32_t, char*, void*) { return 1; }

int32_t trailerNotRead(HPYL, const PylEteRequest*, PYLMSG*) { return 1; }

PylEteTrailerService& bound() {
  static PylEteTrailerService service{noTrailerSize, noTrailerBuild, trailerNotRead};
  return service;
}

}  // namespace

const PylEteTrailerService& pylEteTrailerService() { return bound(); }

void pylBindEteTrailerService(const PylEteTrailerService& service) { bound() = service; }
