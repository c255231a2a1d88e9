// The plug-in's own TID for a new inbound transaction: from inside its
// createTID the transaction record and its request move to the new TID in
// one unit of work.
#include <cstring>

#include "common/fwk_trace.h"
#include "shell/shell_codes.h"
#include "synchronizer/plugin_synchronizer.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_shell.h"

RAS1_DEFINE_UNIT("YIXFWK");

using namespace yixfwk;

namespace {

constexpr int kBoth = kYixSelectTid | kYixSelectCid;

bool allZero(const unsigned char* tid) {
  for (size_t i = 0; i < kYixIdLength; ++i)
    if (tid[i]) return false;
  return true;
}

}  // namespace

int yixShell::setTID(unsigned char tid[24], bool) {
  if (int rc = basicCheck()) return rc;
  yixMessageEvent* creation = sync_->creation.get();
  if (!creation) return fail(kNotNow, -1);
  if (int rc = modeCheck()) return rc;
  sync_->error = kInProgress;
  if (!tid) return fail(kBadArgument, -1);
  if (std::memcmp(tid, creation->tid, kYixIdLength) == 0) return 0;
  if (allZero(tid)) return fail(kBadArgument, -1);
  YIXFWK_TRACE("setTID", "TID at entry");
  unsigned char old[kYixIdLength];
  std::memcpy(old, creation->tid, kYixIdLength);
  auto* storage = sync_->storage.get();
  yixTransaction* current = sync_->transaction.get();
  auto undo = [&](int result) {
    storage->rollback(sync_->hpyl, &sync_->sync);
    if (current) current->setTID(old);
    sync_->error = kWorkQueueFailed;
    if (result == -3) stop();
    return result;
  };
  {
    yixTransaction known(tid);
    if (storage->peek_first(sync_->hpyl, &known, kBoth) == 0) return fail(kTidNotStored, -1);
  }
  // The record under the old TID is taken with the move, so no copy of
  // the transaction is left behind under it.
  yixTransaction moved(old);
  if (storage->read(false, sync_->hpyl, &moved, kBoth, &sync_->sync) != 0) return undo(-3);
  moved.setTID(tid);
  if (int rc = storage->createTID(sync_->hpyl, &moved, &sync_->sync)) return undo(rc);
  if (creation->message) {
    static_cast<yixVelaMessage*>(creation->message)->setTID(tid);
  } else {
    yixVelaMessage request;
    request.setTID(old);
    request.setCID(static_cast<uint32_t>(creation->type));
    if (storage->read(false, sync_->hpyl, &request, kBoth, &sync_->sync) != 0) return undo(-3);
    request.setTID(tid);
    if (storage->write(sync_->hpyl, &request, &sync_->sync) != 0) return undo(-3);
  }
  if (storage->commit(sync_->hpyl, &sync_->sync) != 0) return undo(-3);
  std::memcpy(creation->tid, tid, kYixIdLength);
  std::memcpy(sync_->current.tid, tid, kYixIdLength);
  if (current) current->setTID(tid);
  // The Synchronous mode's importer still holds the request under the first
  // TID; every later event of the transaction names the new one.
  if (sync_->mode == yixDispatcherConfig::Synchronous && creation->message) {
    XactStatusEvent moved;
    moved.origin = creation->origin;
    std::memcpy(moved.tid, tid, kYixIdLength);
    moved.direction = yixInbound;
    moved.status = yixXactRequest;
    if (sync_->sendMoved(moved, old) != 0) {
      sync_->error = kWorkQueueFailed;
      return stop();
    }
  }
  return 0;
}
