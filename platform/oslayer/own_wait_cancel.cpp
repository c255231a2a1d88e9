/*
 * Pairs a cancel flag with an eventfd, and keeps a per-thread pointer to the cancel that a
 * BoundWaitCancel binds for its lifetime.
 */
#include "oslayer/own_wait_cancel.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include "cancel_mark.h"

namespace osl {
namespace {
thread_local OwnWaitCancel* bound = nullptr;
}  // namespace

OwnWaitCancel::OwnWaitCancel() noexcept : descriptor_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

OwnWaitCancel::~OwnWaitCancel() {
  if (descriptor_ >= 0) close(descriptor_);
}

void OwnWaitCancel::raise() noexcept { cancel_mark::raise(raised_, &generation_, descriptor_); }

void OwnWaitCancel::lower() noexcept { cancel_mark::lower(raised_, descriptor_); }

// Bindings nest by remembering the one before, so they must end in reverse order on the same
// thread.
BoundWaitCancel::BoundWaitCancel(OwnWaitCancel* cancel) noexcept : before_(bound) {
  bound = cancel;
}

BoundWaitCancel::~BoundWaitCancel() { bound = before_; }

OwnWaitCancel* boundWaitCancel() noexcept { return bound; }

}  // namespace osl
