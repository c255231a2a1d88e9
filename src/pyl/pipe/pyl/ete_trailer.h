// The end-to-end trailer belongs to end-to-end tracking; the trailer block
// only reserves its place on send and hands it over on receive. Tracking
// binds its functions here; until it does, no end-to-end trailer is written
// and a received one is accepted without being read.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"
#include "send_receive_control.h"

struct PYLMSG;

// A received end-to-end trailer and what it is processed with.
struct PylEteRequest {
  HTHEME theme;
  uint32_t kind;  // PYLETE_RECEIVED_TRAILER
  const PYLWFLOW_5* workflow;
  const char* trailer;
  uint32_t trailerLength;
  uint32_t messageLength;
};
inline constexpr uint32_t PYLETE_RECEIVED_TRAILER = 17;

struct PylEteTrailerService {
  // The size of the trailer a send gets, and a build context for the build.
  void* (*trailerSize)(HPYL handle, const PylSendControl* send, uint32_t* size);
  // Writes it; 1 or 0 with the error recorded.
  int32_t (*buildTrailer)(HPYL handle, const PylSendControl* send, uint32_t size,
                          char* destination, void* buildContext);
  // Processes a received trailer into the theme; 1 or 0.
  int32_t (*processTrailer)(HPYL handle, const PylEteRequest* request, PYLMSG* message);
};

// The bound functions (the defaults until end-to-end tracking binds its own).
const PylEteTrailerService& pylEteTrailerService();
void pylBindEteTrailerService(const PylEteTrailerService& service);
