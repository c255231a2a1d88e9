// The end-to-end trailer: one event record per hop, carried from client to
// servers and bridges and back, so that the system-management exits can be
// told a request's whole history. The trailer block reserves its place on
// send and hands a received one over; the functions below own its bytes.
// Each takes a connection or route handle first.
#pragma once

#include <cstdint>
#include <string_view>

#include "ete/ete_wire.h"
#include "pyl/pyl_types.h"

struct PYLMSG;
struct PYLWFLOW_5;
struct PylSendControl;

namespace pyl {
struct PylTheme;
}

// A received end-to-end trailer and what it is processed with.
struct PylEteRequest {
  HTHEME theme;
  uint32_t kind;         // PYLETE_RECEIVED_TRAILER
  PYLWFLOW_5* workflow;  // the received workflow; its routes take the carried components
  const char* trailer;
  uint32_t trailerLength;
  uint32_t messageLength;
  int32_t eventType;  // the receive's event code
};
inline constexpr uint32_t PYLETE_RECEIVED_TRAILER = 17;

// What an outgoing trailer holds apart from the detail, as its size was
// reckoned; the build writes from the same plan.
struct PylEteSendPlan {
  pyl::ete::TrailerHeader header;
  std::string_view catcher, tag, originElement, msgText;
  uint32_t committed;          // detail bytes carried without a new event
  uint32_t estimate;           // bytes of the new event, when one is added
  pyl::ete::EventTexts texts;  // the new event's, set only when estimate is not 0
};

// The size of the trailer of an outgoing message, always written; 1 when it
// includes a new event, 0 when the new event would not fit. plan, when
// given, is filled for the build (written whenever the size is not 0).
int32_t pylEteTrailerSize(HPYL handle, const PylSendControl* send, uint32_t* size,
                          PylEteSendPlan* plan = nullptr);

// Writes the trailer into size bytes at trailer in the code of the wire
// (PYLCODE_LOCAL or PYLCODE_EBCDIC, as the trailer block's normalising
// would leave it); addEvent is the size's result. plan, when given, is the
// one the size call filled for this send, with nothing changed between the
// two. 1 or 0 with the error recorded.
int32_t pylEteBuildTrailer(HPYL handle, const PylSendControl* send, uint32_t size, char* trailer,
                           int32_t addEvent, PylEteSendPlan* plan = nullptr, uint32_t code = 0);

// Records the connection's current event for the theme. queueName holds
// 132 characters.
void pylEteRecordEvent(HPYL handle, pyl::PylTheme* theme, int32_t eventType, uint32_t msgLength,
                       const PYLMSG* message, const char* queueName);

// Appends the current event's record to the theme's detail (the room is
// there); the workflow gives the business names and may be null. texts,
// when given, are the event's texts as the room was reckoned with.
void pylEteBuildEvent(HPYL handle, const PYLWFLOW_5* workflow, pyl::PylTheme* theme,
                      const pyl::ete::EventTexts* texts = nullptr);

// Reads a received trailer into the request's theme. 1 or 0 with
// PYLRC_INVALID_TRAILER recorded.
int32_t pylEteProcessTrailer(HPYL handle, const PylEteRequest* request, PYLMSG* message);

// Event types.
inline constexpr int32_t PYLETE_EVENT_EXCEPTION = 18;
inline constexpr int32_t PYLETE_EVENT_CLOSE = 23;

// The event type of a put by the element and message type.
int32_t pylEtePutEventType(int32_t elementType, int32_t msgType);
