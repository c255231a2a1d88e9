// The send and receive control records: everything one send or one receive
// of the core carries from step to step. The trailer code fills and reads
// the fields below; the send and receive paths complete the records.
#pragma once

#include <cstdint>

#include "pyl/pyl_options.h"
#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"
#include "trailers/trailer_block.h"

struct PYLWFLOW_5;

inline constexpr int PYL_FORMAT_DETAILS_SIZE = 156;
inline constexpr int PYL_QUEUE_NAME_FIELD = 132;

// Send flags the trailer code reads.
inline constexpr uint32_t PYLSEND_USE_THEME = 0x1;
inline constexpr uint32_t PYLSEND_NOTIFY = 0x4;  // the response is routed back to the client
inline constexpr uint32_t PYLSEND_RETRY_COUNT = 0x10;
inline constexpr uint32_t PYLSEND_ETE_PURGE = 0x20;
inline constexpr uint32_t PYLSEND_NO_TRANSFORM = 0x40;
inline constexpr uint32_t PYLSEND_REQUEST = 0x80;    // a request or datagram to a service
inline constexpr uint32_t PYLSEND_RESPONSE = 0x100;  // a response along the theme's workflow
inline constexpr uint32_t PYLSEND_BRIDGE_FORWARD = 0x200;
inline constexpr uint32_t PYLSEND_FORWARD_TRAILERS = 0x400;
inline constexpr uint32_t PYLSEND_CONFIRM_ARRIVAL = 0x800;
inline constexpr uint32_t PYLSEND_CONFIRM_DELIVERY = 0x1000;

// Receive flags (besides PYLRECV_NATIVE and PYLRECV_NO_RESPONSE of workflow.h).
inline constexpr uint32_t PYLRECV_KEEP_THEME_ID = 0x1;  // the received theme id is not looked up
inline constexpr uint32_t PYLRECV_BROWSE = 0x2;
inline constexpr uint32_t PYLRECV_RELEASE_WORKFLOW = 0x8;
inline constexpr uint32_t PYLRECV_BRIDGE = 0x10;  // with PYLRECV_NO_RESPONSE: a bridge forwards

// Transport message-type bit of a message the transport marked as native.
inline constexpr int32_t PYLMSGTYPE_TRANSPORT_NATIVE = 0x20;

struct PylSendControl {
  uint32_t flags;  // PYLSEND_...
  HPYL handle;
  uint32_t msgBufferSize;
  void* msgBuffer;
  uint32_t msgLength;
  uint32_t totalLength;
  uint32_t tagBufferSize;
  void* tagBuffer;
  uint32_t tagLength;
  char* coreTrailer;  // set by pylCoreSetTrailer
  uint32_t coreTrailerLength;
  char* serviceTrailers;  // set by pylServiceAddTrailer
  uint32_t serviceTrailerLength;
  uint8_t formatDetails[PYL_FORMAT_DETAILS_SIZE];
  HTHEME theme;
  PYLWFLOW_5* bridgeWorkflow;
  PYLWFLOW_5* workflow;
  PYLPUTOPT* putOptions;
  PYLSERVICE* service;
  PYLSECDEF* security;
  uint32_t conversion;  // set by the send path: 0 forbids the code-page conversion
  PYLSYNC* sync;
  // Bridge forwarding: the service and the route the message is forwarded on.
  const PYLSERVICE* forwardService;
  const char* forwardRouteQueue;
  const char* forwardRouteElement;
  struct PYLPUTCTL* arguments;  // the put control of the API call, may be null
};

// What the transport reported about a received message.
struct PylTransportReport {
  int32_t msgType;
  int32_t persistence;
  int32_t priority;
  int32_t expiry;
  int32_t codePage;
  int32_t feedback;
  int32_t format;
  char replyTo[PYL_QUEUE_NAME_FIELD + 1];
  char formatName[PYL_FORMAT_NAME + 1];  // only for a named format
  int32_t putSeconds;
  int32_t putMillis;
  int32_t backoutCount;
};

// The received service-trailer block (a copy in the thread's buffers).
struct PylTrailerArea {
  char* start;
  uint32_t length;
};

struct PylReceiveControl {
  uint32_t flags;  // PYLRECV_...
  uint32_t eteEventCode;
  HPYL handle;
  uint8_t formatDetails[PYL_FORMAT_DETAILS_SIZE];
  PylTransportReport transport;
  int32_t bufferLimit;  // -1: the library may allocate the data buffer
  void* allocatedBlocks[2];
  uint32_t msgLength;
  uint32_t userLength;
  uint32_t msgBufferSize;
  void* msgBuffer;
  uint32_t tagBufferSize;
  void* tagBuffer;
  uint32_t tagLength;
  char* extraData;  // tag and identifiers, in the thread's core-trailer buffer
  uint32_t extraLength;
  PylSplitRecord split;
  PylTrailerArea serviceTrailers;
  HTHEME theme;
  PYLWFLOW_5* receivedWorkflow;
  PYLGETOPT* getOptions;
  PYLSECDEF* security;
  void* arguments;
  PYLSYNC* sync;
};
