// Cross-process notification: an auto-reset event either side raises and,
// in the full form, a mutex the opener holds for its lifetime and a ready
// event it sets, so the creator can tell a partner that went from one that
// is quiet.
#pragma once

#include <cstdint>

#include "hozbase/kernel_names.h"
#include "oslayer/named_object.h"

namespace hoz {

class Notify {
 public:
  // Kind 2 names event, mutex and ready event with kinds 2, 1, 2; any other
  // kind k with k, 12 and 16.
  Notify(int kind, int withMutex);
  explicit Notify(const EventInfo& stored);
  ~Notify();
  Notify(const Notify&) = delete;
  Notify& operator=(const Notify&) = delete;

  void Clean();
  int raise();
  // The opener leaving: releases its mutex, then raises.
  int raiseTerminate();
  // 0 raised, 2 failed.
  int wait1();
  // At most the wait period: 0 raised (partner there or not yet come),
  // 1 the partner opened and has gone, 2 failed, 3 timed out.
  int wait();
  // The same for at most `millis` (0: a look without waiting).
  int waitFor(int64_t millis);
  // The creator's look at its partner, without waiting: 1 when the
  // partner that opened the notification has gone, 0 while it is there
  // or has not come yet. No system call while the partner is there, and
  // no call at all but the look at its mutex once it is known ready.
  int PartnerGone() {
    if (valid && NotifyReference == 0 && info.withMutex && partnerReady_ && !partnerGone_ &&
        hMutex.held())
      return 0;
    return partnerGoneLooked();
  }
  int IsValid(int* lastError) const;
  void GetInfo(EventInfo* out) const { *out = info; }
  void Print() const;

  int valid = 0;
  int NotifyReference = 0;
  EventInfo info;
  int LastError = 0;

 private:
  bool fail(const char* format, const char* name, int rc);
  void createObjects();
  void openObjects();
  osl::NamedEvent hEvent;
  osl::NamedMutex hMutex;
  osl::NamedEvent hReady;
  // The creator took the partner's mutex once: the partner stays gone (a
  // robust mutex tested again by its holder would answer busy).
  bool partnerGone_ = false;
  bool partnerReady_ = false;  // the partner set the ready event
  bool holding_ = false;       // this object took hMutex
  void releaseMutex();
  // 0 partner there or not yet come, 1 gone, 2 failed.
  int partnerState();
  int partnerGoneLooked();
};

// The wait period of Notify::wait, 5000 milliseconds unless a test lowers it.
void SetNotifyWaitMillisForTesting(int64_t millis);

}  // namespace hoz
