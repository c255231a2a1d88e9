// The connection of an error action's call handle and the thread context
// that owns it; both null when the handle leads to no connection.
#pragma once

#include "core/connection.h"
#include "core/thread_context.h"
#include "pyl/pyl_types.h"

namespace pyl {

struct ActionTarget {
  PylConnection* connection = nullptr;
  PylThreadContext* context = nullptr;

  explicit ActionTarget(HPYL handle) : connection(resolveConnection(handle)) {
    if (connection) context = connection->context;
  }
  explicit operator bool() const { return context != nullptr; }
};

}  // namespace pyl
