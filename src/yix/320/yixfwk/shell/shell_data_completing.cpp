// Records stored in the unit of work that also takes other transactions
// out of the work queue: a plug-in that checkpoints right after a
// transaction of its is done makes one unit where the complete and the
// checkpoint made two, and a stop in between can no longer leave the
// removal without the records.
#include <cstring>
#include <memory>
#include <vector>

#include "shell/shell_codes.h"
#include "synchronizer/plugin_synchronizer.h"
#include "yixfw320/yix_shell.h"

using namespace yixfwk;

int yixShell::setUserDataCompleting(const UserData* records, size_t count,
                                    const unsigned char* tids, size_t tidCount, bool* completed) {
  if (!completed || (!tids && tidCount != 0)) return fail(kBadArgument, -1);
  *completed = false;
  UserDataGroups byTid;
  std::vector<std::unique_ptr<yixTransaction>> peeked;
  if (int rc = groupUserData(records, count, &byTid, &peeked)) return rc;
  auto* storage = sync_->storage.get();
  // As completeInOneUnit's direct takes: the unit holds nothing else yet,
  // and no request waits uncommitted on the connection for its own commit.
  bool completing = tidCount > 0 && sync_->mode == yixDispatcherConfig::Synchronous &&
                    !storage->unitMayHoldWork() && !sync_->holdsUncommittedRequest();
  for (size_t i = 0; completing && i < tidCount; ++i)
    for (const auto& group : byTid)
      if (std::memcmp(group.front()->tid, tids + i * kYixIdLength, kYixIdLength) == 0)
        completing = false;
  if (completing && stageCompletes(tids, tidCount, false) != 0) {
    storage->rollback(sync_->hpyl, &sync_->sync);
    completing = false;
  }
  const int rc = commitUserData(stageGroups(byTid, peeked));
  *completed = completing && rc == 0;
  return rc;
}
