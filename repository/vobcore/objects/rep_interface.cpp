/*
 * Resolves an object id either directly or relative to a context. An id whose parent is the root
 * goes straight to the one-argument get; any other is composed with one enclosing scope after
 * another, beginning at the context's own, and the first candidate that get finds is returned. The
 * overload taking an object only supplies that object's id.
 */
#include "vobcore/impl/rep_interface.h"

#include "core_check.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/impl/domain.h"
#include "vobcore/object.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

VobCountRef<VobObject> VobRepInterface::get(const VobId& context, const VobId& id) {
  VOB_TRACE_ENTRY(<< "context(" << context.print() << ") id(" << id.print() << ") ");
  VOBCORE_CHECK(!id.isNull(), "Internal error: !id.isNull()");
  const VobId outermost = id.parent();
  if (outermost.isRoot()) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Request by absolute id: " << id.print() << std::flush;
    return get(id);
  }
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - Relative id given - start context search" << std::flush;
  for (VobId scope = context.context();; scope = scope.scope()) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Search at context: " << scope.print() << std::flush;
    if (outermost.domain().hasParent(scope.domain())) {
      const VobId candidate = id.compose(scope);
      if (trc.on(VOB_TRACE_FLOW))
        trc.os(__LINE__) << "Flow - Context matched, resulted id: " << candidate.print()
                         << std::flush;
      try {
        return get(candidate);
      } catch (const VobErrorFull& error) {
        // Only an unknown object lets the search move outward; another kind of failure ends it, so
        // that a match further out cannot hide it.
        if (error.getReturnCode() != VOBRC_UNKNOWN_OBJECT) {
          if (trc.on(VOB_TRACE_ERROR))
            trc.os(__LINE__) << "!!! Error - Failed with error: " << error.what() << std::flush;
          throw;
        }
        if (trc.on(VOB_TRACE_DETAIL))
          trc.os(__LINE__) << "Detail - Search failed: " << error.what() << std::flush;
      }
    }
    // Tested after the lookup, so the system scope itself is still searched.
    if (scope.isSystem()) break;
  }
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Detail - System scope reached: " << id.print() << std::flush;
  VOBCORE_RAISE(VOBRC_UNKNOWN_OBJECT, VobCoreErrorMsg::objUnknown(context, id));
}

VobCountRef<VobObject> VobRepInterface::get(const VobObject& context, const VobId& id) {
  return get(context.id(), id);
}
