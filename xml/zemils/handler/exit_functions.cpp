// The exit functions both descriptors list. Errors never leave them: each
// is recorded with the core and the function answers 0.
#include <new>

#include "ils_handler.h"
#include "vobutil/error.h"
#include "vobutil/return_codes.h"
#include "zemils/ils_log.h"

// Connects the C-style exit calls to a C++ handler whose address is kept in the thread context.
// Init creates the handler, send and receive forward to it, and term deletes it; a second, smaller
// object belongs to the handle context. Each function wraps the control block in a helper and does
// its work inside guarded, which stops exceptions at this boundary.
RAS1_DEFINE_UNIT("zemilshr");
ZEMILS_DEFINE_LOG(g_log);

namespace {

// Runs the body and returns its answer. The handlers go from specific to general, so running out
// of memory is recorded as such and not as an unexpected exception.
template <class Body>
int32_t guarded(const ZemIlsHelper& helper, Body body) {
  try {
    return body();
  } catch (const VobError& error) {
    helper.setError(error);
  } catch (const std::bad_alloc&) {
    helper.setBadAlloc();
  } catch (...) {
    helper.setError(VobErrorFull(VOBRC_INTERNAL_ERROR, "VOBRC_INTERNAL_ERROR", 110, "(110)", 0,
                                 nullptr, 0, VobError::ERROR, 1, "ZemIlsHandler", "", "zemilshr",
                                 "", "Unexpected exception in the XML inline service.", nullptr));
  }
  return 0;
}

// Gives null when no handler has been stored or when term has already cleared the context.
ZemIlsHandler* handlerOf(const ZemIlsHelper& helper) {
  return reinterpret_cast<ZemIlsHandler*>(helper.threadCtx());
}

}  // namespace

int32_t zemIlsInit(PYLXCTL* control, PYLXINIT* init, uint32_t flags) {
  const ZemIlsHelper helper(control);
  return guarded(helper, [&] {
    // The handler is created only for the instance call, while the handle context is made on every
    // call.
    if (flags & PYLXMODE_INSTANCE)
      helper.setThreadCtx(reinterpret_cast<uintptr_t>(zemIlsCreate(helper, init)));
    helper.setHandleCtx(reinterpret_cast<uintptr_t>(zemIlsMakeHandleCtx(init)));
    return 1;
  });
}

int32_t zemIlsTerm(PYLXCTL* control, uint32_t flags) {
  const ZemIlsHelper helper(control);
  return guarded(helper, [&] {
    // Storing 0 returns the previous context, which is deleted here; deleting null does nothing,
    // so a handle without one is fine.
    delete reinterpret_cast<ZemIlsHandleCtx*>(helper.setHandleCtx(0));
    if (!(flags & PYLXMODE_INSTANCE)) return 1;
    ZemIlsHandler* handler = handlerOf(helper);
    if (handler == nullptr) return 1;
    handler->freeBlocks(helper);
    const int32_t answer = handler->handleTerm(helper, flags);
    // The handler has given its answer, so the context is cleared before the delete and a later
    // call finds null, not a dangling pointer.
    helper.setThreadCtx(0);
    delete handler;
    return answer;
  });
}

int32_t zemIlsSend(PYLXCTL* control, PYLSERVSEND* send, PYLSERVACT_2* action) {
  const ZemIlsHelper helper(control);
  return guarded(helper, [&] {
    // Without a handler there is nothing to process, and the call counts as successful with 1.
    ZemIlsHandler* handler = handlerOf(helper);
    return handler != nullptr ? handler->outBound(helper, *send, ZemIlsAction(action)) : 1;
  });
}

int32_t zemIlsReceive(PYLXCTL* control, PYLSERVRCVE* receive, PYLSERVACT_2* action) {
  const ZemIlsHelper helper(control);
  // The answer is kept in a variable so that it is logged on every path, including the 0 that
  // guarded returns after an error.
  const int32_t answer = guarded(helper, [&] {
    ZemIlsHandler* handler = handlerOf(helper);
    return handler != nullptr ? handler->inBound(helper, *receive, ZemIlsAction(action)) : 1;
  });
  zemIlsLogMade(g_log, ZEMILS_TRACE_DETAIL,
                [&] { return "Return - ZemIlsHandler::inBound " + std::to_string(answer); });
  return answer;
}
