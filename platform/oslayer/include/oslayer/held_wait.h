// Waits that a peer holds on purpose (a broker that stops reading while
// its memory or disk alarm lasts): however many threads wait so, the
// process is told once when the first begins and once when the last ends,
// so an operator sees why nothing moves without a line per wait or second.
#pragma once

#include <string>

#include "oslayer_export.h"

namespace osl {

// Told with held true and the first wait's reason when the process goes
// from no held wait to one, with held false and the same reason when the
// last ends. Called on the waiting thread, one call at a time; it must not
// wait on anything a held wait holds, nor set the listener. Null for none
// (nothing is told). Once this returns, the one before is no longer called.
using HeldWaitListener = void (*)(bool held, const std::string& why);
OSLAYER_EXPORT void setHeldWaitListener(HeldWaitListener listener) noexcept;

// One held wait, from construction to destruction.
class OSLAYER_EXPORT HeldWait {
 public:
  explicit HeldWait(std::string why);
  ~HeldWait();
  HeldWait(const HeldWait&) = delete;
  HeldWait& operator=(const HeldWait&) = delete;
};

}  // namespace osl
