/*
 * Holds one hook per process, which a reached step runs on its own thread.
 */
#include "shared/crash_point.h"

#include <utility>

namespace mqs {
namespace {

std::function<void(const char*)>& crashPoint() {
  // Built on first call, so static initialisers elsewhere may use it.
  static std::function<void(const char*)> point;
  return point;
}

}  // namespace

void reached(const char* step) {
  if (crashPoint()) crashPoint()(step);
}

void setCrashPointForTesting(std::function<void(const char*)> point) {
  crashPoint() = std::move(point);
}

}  // namespace mqs
