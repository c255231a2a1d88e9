// What the put and get steps need to know about the call in progress: the
// connection, the calling thread's context and, for a call of the
// application itself, its call record.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"

struct PYLCALLRECORD;

namespace pyl {

struct PylConnection;
struct PylThreadContext;

struct CallParties {
  PylConnection* connection;  // null when the handle leads to none
  PylThreadContext* context;  // the connection's, else the calling thread's

  // The call record while the call is the application's own (call state
  // 0, not a request of an exit); else null.
  PYLCALLRECORD* applicationRecord() const;
  // The call record whatever the call state; may be null.
  PYLCALLRECORD* callRecord() const;
  uint32_t callType() const;
  int32_t transportType() const;
};

CallParties callParties(HPYL handle);

}  // namespace pyl
