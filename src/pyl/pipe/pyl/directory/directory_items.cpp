// The applications' directory calls as the exits serve them: search, read
// an item, update, delete, modification count, and a service's queue.
#include <cstdio>
#include <string>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "directory/directory_lookups.h"
#include "directory/directory_stamp.h"
#include "directory/directory_walk.h"
#include "directory/lookup_text.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

namespace {

constexpr uint32_t kReplace = PYLETYPE_ERROR | PYLETYPE_FORCE_MAIN;

WalkOutcome readItem(HPYL handle, const PYLDIRXITEMREQ& request, PYLBUFFER* item) {
  return walkDirectoryExits(
             resolveConnection(handle), {PYLXDIR_GET_ITEM, PYLRC_GET_ATTRIBUTE_FAILURE},
             [&](PylExitNode& node, PYLXFUNC f) {
               return reinterpret_cast<PYLXDIR_ITEM_FN>(f)(&node.ctl, &request, item);
             })
      .outcome;
}

int32_t changeItem(HPYL handle, uint32_t slot, PYLDIRUPDATEOPT* options, PYLBUFFER* item) {
  const WalkResult walk = walkDirectoryExits(
      resolveConnection(handle), {slot, PYL_WALK_ON_ANY}, [&](PylExitNode& node, PYLXFUNC f) {
        return reinterpret_cast<PYLXDIR_UPDATE_FN>(f)(&node.ctl, options, item);
      });
  noteDirectoryItemChange();
  if (walk.outcome != WalkOutcome::Failed) return 1;
  const std::string dn(itemDn(item));
  PYL_RECORD_CORE_ERROR(PYLRC_UNKNOWN_OBJECT, 1, kReplace, dn.empty() ? "Unknown DN" : dn.c_str());
  return 0;
}

}  // namespace

int32_t pylGenLookUp(HPYL handle, PYLDIRSEARCHREQ_1* request, PYLDIRSEARCHRES_1* result) {
  PYL_CORE_FUNCTION(fid::GenLookUp, "hPyl=%X", handle);
  const WalkResult walk = walkDirectoryExits(
      resolveConnection(handle), {PYLXDIR_SEARCH, PYL_WALK_ON_ANY},
      [&](PylExitNode& node, PYLXFUNC f) {
        return reinterpret_cast<PYLXDIR_SEARCH_FN>(f)(&node.ctl, request, result);
      });
  if (walk.outcome != WalkOutcome::Failed) PYL_RETURN(1);
  if (mainReason() != PYLRC_UNKNOWN_OBJECT)
    PYL_RECORD_CORE_ERROR(PYLRC_UNKNOWN_OBJECT, 1, kReplace, request->SearchName);
  PYL_RETURN(0);
}

int32_t pylItemLookUp(HPYL handle, const PYLDIRITEMREQ_1* request, PYLBUFFER* item) {
  PYL_CORE_FUNCTION(fid::ItemLookUp, "hPyl=%X index=%u", handle, request->EntryNumber);
  if (readItem(handle, {1, request->EntryNumber, PYLDITEM_ITEM}, item) == WalkOutcome::Answered)
    PYL_RETURN(1);
  char text[48];
  std::snprintf(text, sizeof text, "Attribute Nbr = %d", static_cast<int>(request->EntryNumber));
  PYL_RECORD_CORE_ERROR(PYLRC_GET_ATTRIBUTE_FAILURE, 1, kReplace, text);
  PYL_RETURN(0);
}

int32_t pylCoreItemLookUp(HPYL handle, const PYLDIRXITEMREQ* request, PYLBUFFER* item) {
  PYL_CORE_FUNCTION(fid::CoreItemLookUp, "hPyl=%X index=%u", handle, request->EntryNumber);
  // Nothing is recorded: the caller records its own error.
  PYL_RETURN(readItem(handle, *request, item) == WalkOutcome::Failed ? 0 : 1);
}

int32_t pylUpdateItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item) {
  PYL_CORE_FUNCTION(fid::UpdateItem, "hPyl=%X", handle);
  PYL_RETURN(changeItem(handle, PYLXDIR_UPDATE_ITEM, options, item));
}

int32_t pylDeleteItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item) {
  PYL_CORE_FUNCTION(fid::DeleteItem, "hPyl=%X", handle);
  PYL_RETURN(changeItem(handle, PYLXDIR_DELETE_ITEM, options, item));
}

int32_t pylModCount(HPYL handle, uint32_t* count) {
  PYL_CORE_FUNCTION(fid::ModCount, "hPyl=%X", handle);
  const WalkResult walk = walkDirectoryExits(
      resolveConnection(handle), {PYLXDIR_MOD_COUNT, PYLRC_GET_ATTRIBUTE_FAILURE},
      [&](PylExitNode& node, PYLXFUNC f) {
        return reinterpret_cast<PYLXDIR_MOD_COUNT_FN>(f)(&node.ctl, count);
      });
  if (walk.outcome == WalkOutcome::Answered) PYL_RETURN(1);
  PYL_RECORD_CORE_ERROR(PYLRC_GET_ATTRIBUTE_FAILURE, 1, kReplace, "Directory Mod Count");
  PYL_RETURN(0);
}

int32_t pylSetLdapService(HPYL handle, const char* service, const char* queue) {
  PYL_CORE_FUNCTION(fid::SetLdapService, "hPyl=%X service=%s queue=%s", handle, service, queue);
  const WalkResult walk = walkDirectoryExits(
      resolveConnection(handle), {PYLXDIR_SET_SERVICE, PYL_WALK_NEVER},
      [&](PylExitNode& node, PYLXFUNC f) {
        return reinterpret_cast<PYLXDIR_SET_SERVICE_FN>(f)(&node.ctl, service, queue);
      });
  PYL_RETURN(walk.outcome == WalkOutcome::Failed ? 0 : 1);
}
