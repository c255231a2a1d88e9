// The put-profile cache of a connection.
#include "directory/put_profile_cache.h"

#include <atomic>
#include <cstring>

#include "directory/directory_walk.h"
#include "directory/lookup_caches.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

std::atomic<uint64_t> itemChanges{0};

constexpr DirectoryWalk kPutProfileWalk{PYLXDIR_PUT_PROFILE, PYLRC_UNKNOWN_PUTPROFILE};

const PylExitNode* firstAsked(const PylConnection& connection, const DirectoryWalk& walk) {
  for (const PylExitNode* node = connection.exits.chains[PYLXTYPE_ROUTER].head; node;
       node = node->next)
    if (takesPart(*node, walk)) return node;
  return nullptr;
}

bool fitsName(const char* name) {
  return name && strnlen(name, PYL_TEXT_FIELD + 1) <= PYL_TEXT_FIELD;
}

}  // namespace

std::optional<DirectoryStamp> putProfileStamp(PylConnection& connection) {
  const PylExitNode* first = firstAsked(connection, kPutProfileWalk);
  if (!first) return std::nullopt;
  const uint64_t changes = itemChanges.load(std::memory_order_acquire);
  uint32_t count = 0;
  const WalkResult walk = walkDirectoryExits(
      &connection, {PYLXDIR_MOD_COUNT, PYL_WALK_NEVER}, [&](PylExitNode& node, PYLXFUNC f) {
        return reinterpret_cast<PYLXDIR_MOD_COUNT_FN>(f)(&node.ctl, &count);
      });
  if (walk.outcome != WalkOutcome::Answered || walk.answeredBy != first) return std::nullopt;
  return DirectoryStamp{count, changes, first};
}

bool takeKeptPutProfile(const PylConnection& connection, const DirectoryStamp& stamp,
                        const char* name, PYLPUTPROFILE& profile) {
  const PylPutProfileCache& cache = connection.directory.putProfile;
  if (!cache.filled || cache.exitNode != stamp.exit || cache.modCount != stamp.modCount ||
      cache.changes != stamp.changes || !fitsName(name) || std::strcmp(cache.name, name) != 0)
    return false;
  if (ageExceeds(stampAge(cache.loaded, connectionNow(connection)),
                 connection.directory.formatCache.expiry))
    return false;
  profile = cache.profile;
  return true;
}

void keepPutProfile(PylConnection& connection, const DirectoryStamp& stamp,
                    const PylExitNode* answeredBy, const char* name, const PYLPUTPROFILE& profile) {
  PylPutProfileCache& cache = connection.directory.putProfile;
  cache.filled = 0;
  if (answeredBy != stamp.exit || !fitsName(name)) return;
  cache.modCount = stamp.modCount;
  cache.changes = stamp.changes;
  cache.exitNode = stamp.exit;
  cache.loaded = connectionNow(connection);
  std::memset(cache.name, 0, sizeof cache.name);
  std::memcpy(cache.name, name, std::strlen(name));
  cache.profile = profile;
  cache.filled = 1;
}

void noteDirectoryItemChange() { itemChanges.fetch_add(1, std::memory_order_acq_rel); }

}  // namespace pyl
