// ldap_cext_is_changed: has the directory changed since the last look?
#include "call_guard.h"
#include "cext_handle.h"
#include "failover.h"
#include "idle_timer.h"
#include "modification_count.h"
#include "result_codes.h"

using namespace tevbkld;

// Gives 1 for changed, 0 for unchanged, otherwise an error code. A server without a count reads as
// unchanged.
extern "C" int ldap_cext_is_changed(st_ldapcext* h) {
  if (!h) return kParamError;
  return guarded(kNoMemory, [&] {
    HandleLock lock(h);
    ModificationCount read;
    Repetition readCount{[&](LDAP* ld) {
      // Stored outside the closure, so after a move it holds the new server's count.
      read = readModificationCount(ld, h->priv->countSource);
      return read.code;
    }};
    readCount.run(h->ld);
    bool moved = false;
    if ((h->flags & LDAP_CEXT_FAILOVER) && isLostServer(read.code, LostServerSet::kWithTimeLimit))
      moved = moveToAnotherServer(h, read.code, readCount).moved;
    int result = read.code;
    if (read.code == LDAP_SUCCESS) {
      result = 0;
      if (read.count && *read.count != h->last_mods) {
        h->last_mods = *read.count;
        result = 1;
      }
    }
    pingTimer(h);
    // A move reports a change even when the counts agree, as they come from different servers.
    return moved ? 1 : result;
  });
}
