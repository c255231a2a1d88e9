// Checked directory requests of applications and exits.
#include "directory/directory_access.h"

#include "core/core_trace.h"
#include "core/exit_service_call.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "directory/directory_lookups.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

namespace {

void refuse(int32_t position, const char* text) {
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, position, PYLETYPE_API, text);
}

template <class Record>
bool signedAs(const Record& record, uint32_t signature) {
  return record.Signature == signature && record.Version == 1;
}

int32_t checkUpdate(HPYL handle, const PYLDIRUPDATEOPT* options, const PYLBUFFER* item) {
  if (!handle || !options || !item) {
    refuse(1, "HPYL, PPYLDIRUPDATEOPT or supplied PPYLBUFFER is NULL");
    return 0;
  }
  if (!signedAs(*options, PYLDIRUPDATEOPT_SIGNATURE)) {
    refuse(2, "Invalid Signature/Version for PYLDIRUPDATEOPT structure");
    return 0;
  }
  return 1;
}

// Call types of the exits' directory services.
enum : uint32_t {
  kCallLookUp = 30,
  kCallGetItem = 31,
  kCallUpdateItem = 32,
  kCallDeleteItem = 33,
  kCallModCount = 34
};

}  // namespace

int32_t pylCoreDirLookUp(HPYL handle, PYLDIRSEARCHREQ_1* request, PYLDIRSEARCHRES_1* result) {
  PYL_CORE_FUNCTION(fid::CoreDirLookUp, "hPyl=%X", handle);
  if (!handle || !request || !result || !request->SearchName) {
    refuse(1, "Search request/response structure or search name is NULL");
    PYL_RETURN(0);
  }
  if (!request->StartingPoint && !(request->Options & PYLDOPT_USE_VELA_BASE)) {
    refuse(4, "Either specify a search start point or use the PYLDOPT_USE_VELA_BASE option");
    PYL_RETURN(0);
  }
  if (!signedAs(*request, PYLDIRSEARCHREQ_SIGNATURE) ||
      !signedAs(*result, PYLDIRSEARCHRES_SIGNATURE)) {
    refuse(2, "Invalid Signature/Version for either PYLDIRSEARCHREQ or  PYLDIRSEARCHRES structure");
    PYL_RETURN(0);
  }
  if (request->SearchType > PYLDSEARCH_SUBTREE) {
    refuse(3, "Specify only one search type");
    PYL_RETURN(0);
  }
  PYL_TRACE_NOTE("Starting point - %s", request->StartingPoint ? request->StartingPoint : "");
  PYL_TRACE_NOTE("Search Name - %s", request->SearchName);
  PYL_RETURN(pylGenLookUp(handle, request, result));
}

int32_t pylCoreDirGetItem(HPYL handle, const PYLDIRITEMREQ_1* request, PYLBUFFER* item) {
  PYL_CORE_FUNCTION(fid::CoreDirGetItem, "hPyl=%X", handle);
  if (!handle || !request || !item) {
    refuse(1, "HPYL, PPYLDIRITEMREQ or supplied PPYLBUFFER is NULL");
    PYL_RETURN(0);
  }
  if (!signedAs(*request, PYLDIRITEMREQ_SIGNATURE)) {
    refuse(2, "Invalid Signature/Version for PYLDIRITEMREQ strucure");
    PYL_RETURN(0);
  }
  PYL_TRACE_NOTE("Search Item - %d", static_cast<int>(request->EntryNumber));
  PYL_RETURN(pylItemLookUp(handle, request, item));
}

int32_t pylCoreDirUpdateItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item) {
  PYL_CORE_FUNCTION(fid::CoreDirUpdateItem, "hPyl=%X", handle);
  if (!checkUpdate(handle, options, item)) PYL_RETURN(0);
  PYL_RETURN(pylUpdateItem(handle, options, item));
}

int32_t pylCoreDirDeleteItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item) {
  PYL_CORE_FUNCTION(fid::CoreDirDeleteItem, "hPyl=%X", handle);
  if (!checkUpdate(handle, options, item)) PYL_RETURN(0);
  PYL_RETURN(pylDeleteItem(handle, options, item));
}

int32_t pylCoreDirGetModCount(HPYL handle, uint32_t* count) {
  PYL_CORE_FUNCTION(fid::CoreDirGetModCount, "hPyl=%X", handle);
  if (!count) {
    refuse(1, "Modcount pointer is NULL");
    PYL_RETURN(0);
  }
  PYL_RETURN(pylModCount(handle, count));
}

int32_t pylDirILSLookUp(HPYL handle, PYLDIRSEARCHREQ_1* request, PYLDIRSEARCHRES_1* result) {
  PYL_CORE_FUNCTION(fid::DirILSLookUp, "hPyl=%X", handle);
  PYL_RETURN(runExitService(handle, kCallLookUp, [&](PylThreadContext&) {
    return pylCoreDirLookUp(handle, request, result);
  }));
}

int32_t pylDirILSGetItem(HPYL handle, const PYLDIRITEMREQ_1* request, PYLBUFFER* item) {
  PYL_CORE_FUNCTION(fid::DirILSGetItem, "hPyl=%X", handle);
  PYL_RETURN(runExitService(handle, kCallGetItem, [&](PylThreadContext&) {
    return pylCoreDirGetItem(handle, request, item);
  }));
}

int32_t pylDirILSUpdateItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item) {
  PYL_CORE_FUNCTION(fid::DirILSUpdateItem, "hPyl=%X", handle);
  PYL_RETURN(runExitService(handle, kCallUpdateItem, [&](PylThreadContext&) {
    return pylCoreDirUpdateItem(handle, options, item);
  }));
}

int32_t pylDirILSDeleteItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item) {
  PYL_CORE_FUNCTION(fid::DirILSDeleteItem, "hPyl=%X", handle);
  PYL_RETURN(runExitService(handle, kCallDeleteItem, [&](PylThreadContext&) {
    return pylCoreDirDeleteItem(handle, options, item);
  }));
}

int32_t pylDirILSGetModCount(HPYL handle, uint32_t* count) {
  PYL_CORE_FUNCTION(fid::DirILSGetModCount, "hPyl=%X", handle);
  PYL_RETURN(runExitService(handle, kCallModCount, [&](PylThreadContext&) {
    return pylCoreDirGetModCount(handle, count);
  }));
}
