// Errors of the work a group hands to an item: raw errors and light errors
// pass unchanged, full errors of a definition or conversion problem are
// wrapped into the group's own message, anything else passes.
#pragma once
#include "vobutil/error.h"
#include "zemfmt/raw_error.h"

// The full errors a group wraps into its own message.
bool zemIsWrappable(const VobErrorFull& error);

// Runs work; a wrappable full error is handed to wrap, which raises.
template <typename Work, typename Wrap>
auto zemGroupWrapped(Work work, Wrap wrap) -> decltype(work()) {
  try {
    return work();
  } catch (const ZemRawError&) {
    throw;
  } catch (const VobErrorFull& error) {
    if (!zemIsWrappable(error)) throw;
    wrap(error);
    throw;
  }
}
