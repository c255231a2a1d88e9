#include "exits/send_pass.h"

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/exit_registry.h"
#include "core/handle_table.h"
#include "core/persistent_trailers.h"
#include "core/quiet_trace.h"
#include "core/record_error.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "exits/service_exit_common.h"
#include "exits/service_exits.h"
#include "exits/service_send_call.h"
#include "trailers/pending_append.h"
#include "trailers/service_trailers.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// Version of the trailers appended from the theme.
constexpr uint32_t kAppendedTrailerVersion = 2;

void clearErrors() { clearErrorsOfExitCall(pylContextAccess()); }

// Whether the send's partner is native, worked out when an exit first asks:
// a pass that no exit takes part in needs no walk of the workflow.
class NativePartner {
 public:
  explicit NativePartner(const PYLWFLOW_5* workflow) : workflow_(workflow) {}
  uint32_t get() {
    if (!known_) value_ = pylSendNativePartner(workflow_);
    known_ = true;
    return value_;
  }

 private:
  const PYLWFLOW_5* workflow_;
  bool known_ = false;
  uint32_t value_ = 0;
};

// An initialised exit with an on-send function, in this pass, and not kept
// from a native partner.
bool takesPart(const PylExitNode& node, const SendPassRules& rules, uint32_t phase,
               NativePartner& native) {
  const PYLXIT& d = node.descriptor;
  // The phase first: most exits of a chain sit out one of its two passes.
  if (rules.byPhase && (d.Options & PYLSVCOPT_PHASE1) != phase) return false;
  if (!(node.state & PYLXNODE_INITIALISED) || d.FunctionCount <= 2 || !d.FunctionTable[2])
    return false;
  return (d.Options & PYLSVCOPT_ALWAYS) || native.get() == 0;
}

// The untraced calls of a pass whose trace is shut; actionsQuiet: the send
// actions' trace is shut too (decided once: a shut gate stays shut).
struct QuietPass : QuietTrace {
  bool actionsQuiet;
  bool trailersQuiet;  // and the trailers' own
};

int32_t sendActions(FunctionTrace&, HPYL handle, PylSendControl& send, PYLSERVACT_2& actions,
                    uint32_t method, PYLMSG_3* message, PYLMSG_3& copy) {
  return pylServiceSendActions(handle, &send, &actions, method, message, &copy);
}
// In line, the usual trailer alone goes straight to the trailers while the
// actions' own trace is shut too and the failure trace writes nothing; in
// the place of one just like it, while the trailers' trace is shut as well,
// without a call.
int32_t sendActions(QuietPass& pass, HPYL handle, PylSendControl& send, PYLSERVACT_2& actions,
                    uint32_t method, PYLMSG_3* message, PYLMSG_3& copy) {
  if (pass.actionsQuiet && pylServiceSendActionsSetTrailerOnly(actions, send) && ffdcQuiet()) {
    if (pass.trailersQuiet && setKnownTrailer(handle, send, method, 0, actions.Trailer)) return 1;
    return pylServiceSetTrailerQuiet(handle, &send, method, 0, &actions.Trailer);
  }
  return pylServiceSendActionsQuiet(handle, &send, &actions, method, message, &copy);
}

// Calls one exit; 1, or 0 when the exit failed or its actions did.
template <class Trace>
int32_t callSendExit(Trace& pylTrace, HPYL handle, PylSendControl& send, PylExitNode& node,
                     PYLMSG_3* message, PYLSERVSEND& record, PYLMSG_3& copy,
                     PassWorkflowCopy& level4, Level3Forms& level3, uint32_t phase,
                     const SendPassRules& rules) {
  const PYLXIT& d = node.descriptor;
  // The exit's data and persistent trailer are keyed by its exit type.
  SendExitCall call(handle, send, node, record, copy);
  if (!call.chooseRecord(level4, level3, copy)) return 0;
  PYLSERVACT_2& actions = call.actions();
  PYL_TRACE_NOTE("Invoking exit %s method:[%d] at level:[%d] phase:[0x%x]", exitName(node),
                 d.Method, static_cast<int32_t>(d.InterfaceLevel), phase);
  const int32_t response = call.invoke(&node.ctl);
  PYL_TRACE_NOTE("Return from exit response:[%d] action:[0x%X]", response, actions.Actions);
  if (phase == PYLSVC_PHASE1 && (actions.Actions & (PYLSACT_FORMAT | PYLSACT_FORMATNAME)))
    PYL_TRACE_NOTE("Phase1 ILS requested change to MsgFormat");
  if (!response) return 0;
  if (rules.actionsOnlyIfAsked) {
    if (actions.Actions == 0) return 1;
    clearErrors();
  }
  return sendActions(pylTrace, handle, send, actions, static_cast<uint32_t>(d.Method), message,
                     copy);
}

int32_t callSendExit(HPYL handle, PylSendControl& send, PylExitNode& node, PYLMSG_3* message,
                     PYLSERVSEND& record, PYLMSG_3& copy, PassWorkflowCopy& level4,
                     Level3Forms& level3, uint32_t phase, const SendPassRules& rules,
                     QuietPass* quiet) {
  if (quiet)
    return callSendExit(*quiet, handle, send, node, message, record, copy, level4, level3, phase,
                        rules);
  PYL_TRACE_FUNCTION("method=%d", node.descriptor.Method);
  return callSendExit(pylTrace, handle, send, node, message, record, copy, level4, level3, phase,
                      rules);
}

// Sends every persistent trailer of the theme that no exit took.
void forwardPersistentTrailers(HPYL handle, PylSendControl& send, PylTheme& theme,
                               PersistentForward forward) {
  const bool queue = forward == PersistentForward::kQueue;
  const uint32_t flags = queue ? PYLPERSIST_NEXT | PYLPERSIST_MARK : PYLPERSIST_NEXT;
  for (;;) {
    ScopedLibraryBuffer work;
    uint32_t kind = 0, method = 0, length = 0;
    if (!pylPersistRetrieve(handle, &theme, &kind, &method, flags, &work.get(), &length)) break;
    PYL_TRACE_FUNCTION("method=%u", method);
    PYL_TRACE_NOTE("Found persistent trailer %d", static_cast<int32_t>(method));
    PYLBUFFER trailer{0, length, work.get().pBuffer};
    const int32_t sent =
        queue ? pylServiceSetTrailer(handle, &send, method, 1, &trailer)
              : pylServiceAddTrailer(handle, &send, method, kAppendedTrailerVersion, 1, &trailer);
    if (!sent) break;
  }
  clearErrors();
}

// Calls the exits of the pass from the first that takes part on; the
// pass's result.
int32_t callExits(HPYL handle, PylSendControl& send, PylExitNode& first, PYLMSG_3* message,
                  uint32_t phase, const SendPassRules& rules, NativePartner& native) {
  // Both filled whole by the preparation: no exit before the first changed
  // the message.
  PYLSERVSEND record;
  PYLMSG_3 copy;
  PassWorkflowCopy level4(handle);
  Level3Forms level3(handle);
  // A shut gate stays shut: the pass's calls then go untraced.
  const bool quiet = traceGateShut(pylTraceGate_);
  QuietPass quietPass{};
  if (quiet) {
    quietPass.actionsQuiet = pylServiceSendTraceShut();
    quietPass.trailersQuiet = pylServiceSetTrailerTraceShut();
  }
  if (!(quiet ? pylServicePrepareSendQuiet : pylServicePrepareSend)(handle, &send, message, &record,
                                                                    &copy, native.get()))
    return 0;
  int32_t result = 1;
  // The first was found taking part.
  for (PylExitNode* node = &first; node && result == 1; node = node->next) {
    if (node != &first && !takesPart(*node, rules, phase, native)) continue;
    result = callSendExit(handle, send, *node, message, record, copy, level4, level3, phase, rules,
                          quiet ? &quietPass : nullptr);
  }
  return result;
}

}  // namespace

int32_t runSendPass(HPYL handle, PylSendControl* send, PYLMSG_3* message, uint32_t phase,
                    const SendPassRules& rules) {
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !send || !message) return 0;
  NativePartner native(send->workflow);
  PylExitNode* first = connection->exits.chains[rules.chain].head;
  while (first && !takesPart(*first, rules, phase, native)) first = first->next;
  const int32_t result =
      first ? callExits(handle, *send, *first, message, phase, rules, native) : 1;
  if (result != 1 || phase != rules.forwardPhase || (send->flags & PYLSEND_FORWARD_TRAILERS))
    return result;
  if (PylTheme* theme = handleBlock<PylTheme>(send->theme, PYL_THEME_SIGNATURE);
      theme && theme->persistent.first)
    forwardPersistentTrailers(handle, *send, *theme, rules.forward);
  return result;
}

}  // namespace pyl
