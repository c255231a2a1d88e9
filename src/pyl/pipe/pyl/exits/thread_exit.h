// Thread ids are reused once a thread has ended: a context left behind by
// an ended thread would be found by a later thread with the same id. The
// hook ends such a context when its thread exits.
#pragma once

namespace pyl {

struct PylThreadContext;

// Arms the calling thread's exit hook for its (new) context.
void armThreadExitHook(PylThreadContext* context);

// Ends a context whose thread is leaving: its connections (exits
// terminated, blocks released), themes and thread blocks, then the context.
// Runs on the context's own thread.
void endAbandonedContext(PylThreadContext* context);

}  // namespace pyl
