// The frame every exported call runs in: trace and failure-trace records
// around the call (PYL_API_FUNCTION and PYL_RETURN), and inside them the
// gate, the body under a guard, the call's error profile and the release
// of the call marks (runApiCall).
#pragma once

#include <cstdint>
#include <exception>

#include "core/call_gate.h"
#include "core/core_trace.h"
#include "pyl/pyl.h"

namespace pyl {

struct PylThreadContext;
struct PylConnection;

// What the frame knows of one export.
struct ApiCallTraits {
  uint32_t callType;   // PYLCALLTYPE_...
  uint32_t gateFlags;  // PYLGATE_...
  bool profile;        // the error profile runs at the end
};

// What the gate found for the body.
struct ApiCall {
  HPYL handle;
  PylThreadContext* context;
  PylConnection* connection;
  int32_t marked;  // the marks are released at the end of the call
};

// Records a C++ exception that left a body: position 1000.
void recordCaughtException(const char* what);

// Runs the error profile (when the export has one) and releases the marks;
// a call refused because another is in progress touches neither.
void finishApiCall(const ApiCallTraits& traits, ApiCall& call, int32_t result, bool refusedBusy);

// Releases the marks after a caught exception: the profile does not run.
void abandonApiCall(ApiCall& call);

// True when the gate refused the call because another is in progress.
bool refusedAsBusy(const PylThreadContext* context);

template <class Body>
int32_t runApiCall(const ApiCallTraits& traits, HPYL handle, Body&& body) {
  ApiCall call{handle, nullptr, nullptr, 0};
  int32_t result = 0;
  bool refusedBusy = false;
  try {
    result = pylErrorInitCall(handle, traits.gateFlags, traits.callType, &call.context,
                              &call.connection, &call.marked);
    if (result)
      result = body(call);
    else
      refusedBusy = refusedAsBusy(call.context);
  } catch (const std::exception& caught) {
    recordCaughtException(caught.what());
    abandonApiCall(call);
    return 0;
  } catch (...) {
    recordCaughtException(nullptr);
    abandonApiCall(call);
    return 0;
  }
  finishApiCall(traits, call, result, refusedBusy);
  return result;
}

}  // namespace pyl

// First line of an export: trace entry with the arguments, then the
// failure-trace entry record; PYL_API_RETURN writes the exits in the
// opposite order.
#define PYL_API_FUNCTION(functionId, ...) \
  PYL_TRACE_API_FUNCTION(__VA_ARGS__);    \
  ::pyl::FfdcScope pylFfdc((functionId), __VA_ARGS__)

#define PYL_API_RETURN(value) return pylTrace.exit(pylFfdc.exit(value), __LINE__)
