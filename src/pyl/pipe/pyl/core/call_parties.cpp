/*
 * Turns a handle into a connection and a context once; the accessors then answer from those two
 * pointers, giving null or 0 when the one they need is missing.
 */
#include "core/call_parties.h"

#include "core/call_record.h"
#include "core/connection.h"
#include "core/thread_context.h"

namespace pyl {

PYLCALLRECORD* CallParties::callRecord() const { return context ? callRecordOf(context) : nullptr; }

PYLCALLRECORD* CallParties::applicationRecord() const {
  return context && context->callState == 0 ? callRecordOf(context) : nullptr;
}

uint32_t CallParties::callType() const { return context ? context->callType : 0; }

int32_t CallParties::transportType() const { return connection ? connection->transportType : 0; }

CallParties callParties(HPYL handle) {
  PylConnection* connection = resolveConnection(handle);
  // A handle that leads to no connection still gets the calling thread's context, so a call record
  // can be found.
  PylThreadContext* context = connection ? connection->context : contextOfThread(pthread_self());
  return CallParties{connection, context};
}

}  // namespace pyl
