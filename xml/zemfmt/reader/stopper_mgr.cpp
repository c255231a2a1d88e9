/*
 * Keeps a list of stopper pointers, newest first and without duplicates, next to a count for each
 * possible first byte. Listing a stopper and counting its byte are separate calls, so callers pair
 * them.
 */
#include <algorithm>

#include "zemfmt/stopper.h"

ZemRawStopper::~ZemRawStopper() = default;

ZemRawStopperMgr::ZemRawStopperMgr() = default;

ZemRawStopperMgr::~ZemRawStopperMgr() = default;

bool ZemRawStopperMgr::detectStopper() { return false; }

bool ZemRawStopperMgr::addStopper(ZemRawStopper* stopper) {
  if (!stopper || std::find(stoppers_.begin(), stoppers_.end(), stopper) != stoppers_.end())
    return false;
  stoppers_.push_front(stopper);
  return true;
}

void ZemRawStopperMgr::removeStopper(ZemRawStopper* stopper) { stoppers_.remove(stopper); }

void ZemRawStopperMgr::countFirstByte(uint8_t byte) {
  if (counters_[byte] != 0xFFFF) ++counters_[byte];
}

void ZemRawStopperMgr::uncountFirstByte(uint8_t byte) {
  // A count at zero stays there, so an extra call cannot wrap it.
  if (counters_[byte] != 0) --counters_[byte];
}
