// The routes this process has open: route handle to queue manager, queue,
// open options and browse cursor. Routes are used by their own thread; the
// table's lock guards the map itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "oslayer/answer_pace.h"
#include "pyl/pyl_transport.h"
#include "qmgr/queue_manager.h"
#include "shared/waiter_table.h"

namespace mqs {

// The access bits of the open options, and those of a route that only puts.
inline constexpr uint32_t kAccessBits = PYLXOPEN_OUTPUT | PYLXOPEN_INPUT | PYLXOPEN_BROWSE;
inline constexpr uint32_t kPutOnly = PYLXOPEN_OUTPUT;

struct Route {
  std::shared_ptr<QueueManager> manager;
  std::string queue;
  uint32_t options = 0;
  bool ownsDynamicQueue = false;  // created by this open: dropped at close
  BrowseCursor cursor;
  // When the route's gets are answered: copies of the route share it.
  std::shared_ptr<osl::AnswerPace> pace =
      std::make_shared<osl::AnswerPace>(WaiterTable::kMostLookMicros);
  bool transactional() const { return !(options & PYLXOPEN_NON_TRANSACTIONAL); }
};

void addRoute(uint32_t handle, Route route);
// A copy of the route; false when it is not open.
bool findRoute(uint32_t handle, Route& route);
void keepCursor(uint32_t handle, const BrowseCursor& cursor);
// Removes the route; false when it was not open.
bool takeRoute(uint32_t handle, Route& route);

}  // namespace mqs
