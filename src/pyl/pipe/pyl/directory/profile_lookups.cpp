// Look-ups of one named record: profiles and the node.
#include <string>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "directory/directory_lookups.h"
#include "directory/directory_walk.h"
#include "directory/lookup_text.h"
#include "directory/put_profile_cache.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

namespace {

// What sets one kind of named look-up apart: the exit function asked and the error recorded when
// no exit answers.
struct NamedRecordLookUp {
  uint32_t slot;
  uint32_t notFound;  // also the code the walk goes on at
  uint32_t errorType;
  int32_t positionWhenExitsFailed;
};

constexpr NamedRecordLookUp kErrProfile{PYLXDIR_ERR_PROFILE, PYLRC_UNKNOWN_ERRPROFILE,
                                        PYLETYPE_ERROR, 1};
constexpr NamedRecordLookUp kGetProfile{PYLXDIR_GET_PROFILE, PYLRC_UNKNOWN_GETPROFILE,
                                        PYLETYPE_ERROR, 2};
constexpr NamedRecordLookUp kPutProfile{PYLXDIR_PUT_PROFILE, PYLRC_UNKNOWN_PUTPROFILE,
                                        PYLETYPE_ERROR, 2};
// Alone of the four kinds, an unknown node is recorded as transient instead of as an error.
constexpr NamedRecordLookUp kNode{PYLXDIR_NODE, PYLRC_UNKNOWN_NODE, PYLETYPE_TRANSIENT, 1};

// Asks the directory exits for the record and turns a walk without an answer into one recorded
// error. answeredBy, when given, is written on failure too, so callers look at the return value
// first.
int32_t lookUpNamedRecord(HPYL handle, const NamedRecordLookUp& kind, const char* name,
                          void* record, const PylExitNode** answeredBy = nullptr) {
  const WalkResult walk = walkDirectoryExits(
      resolveConnection(handle), {kind.slot, kind.notFound}, [&](PylExitNode& node, PYLXFUNC f) {
        // The cast holds only for slots whose function takes the control block, a name and a
        // record; a new kind must name such a slot.
        return reinterpret_cast<PYLXDIR_NAMED_FN>(f)(&node.ctl, name, record);
      });
  if (answeredBy) *answeredBy = walk.answeredBy;
  if (walk.outcome == WalkOutcome::Answered) return 1;
  // The position tells the two failures apart: for a put profile, no exit gives 1 and exits that
  // did not answer give 2. Error profiles and nodes record 1 either way.
  const int32_t position = walk.outcome == WalkOutcome::NoExit ? 1 : kind.positionWhenExitsFailed;
  // Only the error text is trimmed; the exits were given the name as the caller passed it.
  const std::string text = trimmedName(name, PYL_NAME_FIELD - 1);
  PYL_RECORD_CORE_ERROR(kind.notFound, position, kind.errorType | PYLETYPE_FORCE_MAIN,
                        text.c_str());
  return 0;
}

}  // namespace

int32_t pylErrProfileLookUp(HPYL handle, const char* name, PYLERRPROFILE* profile) {
  PYL_CORE_FUNCTION(fid::ErrProfileLookUp, "hPyl=%X name=%s", handle, name);
  PYL_RETURN(lookUpNamedRecord(handle, kErrProfile, name, profile));
}

int32_t pylGetProfileLookUp(HPYL handle, const char* name, PYLGETPROFILE* profile) {
  PYL_CORE_FUNCTION(fid::GetProfileLookUp, "hPyl=%X name=%s", handle, name);
  PYL_RETURN(lookUpNamedRecord(handle, kGetProfile, name, profile));
}

int32_t pylPutProfileLookUp(HPYL handle, const char* name, PYLPUTPROFILE* profile) {
  PYL_CORE_FUNCTION(fid::PutProfileLookUp, "hPyl=%X name=%s", handle, name);
  PylConnection* connection = resolveConnection(handle);
  // The stamp is taken before the walk and kept with the profile, so a change counted during the
  // walk makes the next stamp differ and the profile is looked up again. Without a connection or a
  // count there is no stamp and the cache is passed by.
  const std::optional<DirectoryStamp> stamp =
      connection ? putProfileStamp(*connection) : std::nullopt;
  if (stamp && takeKeptPutProfile(*connection, *stamp, name, *profile)) PYL_RETURN(1);
  const PylExitNode* answeredBy = nullptr;
  if (!lookUpNamedRecord(handle, kPutProfile, name, profile, &answeredBy)) PYL_RETURN(0);
  // Reached only after a successful walk, so a failed look-up leaves the kept profile as it was.
  if (stamp) keepPutProfile(*connection, *stamp, answeredBy, name, *profile);
  PYL_RETURN(1);
}

int32_t pylNodeLookUp(HPYL handle, const char* nodeName, PYLNODEREC* node) {
  PYL_CORE_FUNCTION(fid::NodeLookUp, "hPyl=%X node=%s", handle, nodeName);
  PYL_RETURN(lookUpNamedRecord(handle, kNode, nodeName, node));
}
