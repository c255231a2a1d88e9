// Stoppers end an open-width read where a delimiter or suffix of an
// enclosing item begins. The manager (the reader of a parse) keeps the
// active stoppers, the most recently registered first, and one counter per
// byte value so that a byte no stopper can begin with costs one look-up.
#pragma once
#include <array>
#include <cstdint>
#include <list>

#include "zemmdr_export.h"

class ZemActor;

class ZEMMDR_EXPORT ZemRawStopper {
 public:
  ZemRawStopper() = default;
  ZemRawStopper(const ZemRawStopper&) = delete;
  ZemRawStopper& operator=(const ZemRawStopper&) = delete;
  virtual ~ZemRawStopper();

  // True when the stopper's bytes begin at the reader's position. It may
  // move the position; the manager puts it back.
  virtual bool detect(ZemActor& actor) = 0;
  // A stopper that does not match ends the search when this is set, hiding
  // the stoppers registered before it.
  bool endsSearch() const { return endsSearch_; }
  void setEndsSearch(bool on) { endsSearch_ = on; }

 private:
  bool endsSearch_ = false;
};

class ZEMMDR_EXPORT ZemRawStopperMgr {
 public:
  ZemRawStopperMgr();
  ZemRawStopperMgr(const ZemRawStopperMgr&) = delete;
  ZemRawStopperMgr& operator=(const ZemRawStopperMgr&) = delete;
  // Frees the list, not the stoppers, which belong to their syntax objects.
  virtual ~ZemRawStopperMgr();

  // True when an active stopper begins at the read position.
  virtual bool detectStopper();

  // Puts the stopper first; false (and nothing changes) when it is
  // registered already.
  bool addStopper(ZemRawStopper* stopper);
  void removeStopper(ZemRawStopper* stopper);
  // A stopper counts each byte it may begin with when it registers and
  // takes it back when it leaves.
  void countFirstByte(uint8_t byte);
  void uncountFirstByte(uint8_t byte);
  uint16_t firstByteCount(uint8_t byte) const { return counters_[byte]; }

  // Raised while a syntax object reads its own bytes: no stopper is looked
  // for then.
  bool isDetecting() const { return detecting_; }
  void setDetecting(bool on) { detecting_ = on; }

 protected:
  const std::list<ZemRawStopper*>& stoppers() const { return stoppers_; }

 private:
  std::list<ZemRawStopper*> stoppers_;
  std::array<uint16_t, 256> counters_{};
  bool detecting_ = false;
};
