// How many of an outbound transaction's requests and datagrams the work
// queue still holds, not yet delivered: a plug-in restarting a committed
// transaction tells so whether anything of it is still to go.
#include "shell/shell_codes.h"
#include "synchronizer/plugin_synchronizer.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_shell.h"

using namespace yixfwk;

namespace {

constexpr int kBoth = kYixSelectTid | kYixSelectCid;

}  // namespace

int yixShell::storedOutbound(const unsigned char tid[24], unsigned int* count) {
  if (int rc = basicCheck()) return rc;
  if (!tid || !count) return fail(kBadArgument, -1);
  *count = 0;
  sync_->error = kInProgress;
  auto* storage = sync_->storage.get();
  for (const yix_cid_type kind : {yixPlugInRequest, yixPlugInDatagram}) {
    yixVelaMessage probe;
    probe.setMID(tid);
    probe.setCID(kind);
    int rc = storage->peek_first(sync_->hpyl, &probe, kBoth);
    for (; rc == 0; rc = storage->peek_next(sync_->hpyl, &probe, kBoth)) {
      ++*count;
      // The peek moved the probe onto the message found.
      probe.setMID(tid);
      probe.setCID(kind);
    }
    if (rc != YIX_NOTHING) return fail(kWorkQueueFailed, -3);
  }
  return 0;
}
