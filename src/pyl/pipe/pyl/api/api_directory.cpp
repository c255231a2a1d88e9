// The directory calls: the connection's directory exits answer searches,
// item reads and updates; the item calls read and build the item buffer
// locally and record nothing.
#include "api/api_checks.h"
#include "api/api_frame.h"
#include "api/api_ids.h"
#include "directory/directory_access.h"
#include "directory/directory_item.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl {
namespace {

constexpr ApiCallTraits kLookUp{PYLCALLTYPE_DIRLOOKUP, 0, true};
constexpr ApiCallTraits kGetItem{PYLCALLTYPE_DIRGETDN, 0, true};
constexpr ApiCallTraits kUpdateItem{PYLCALLTYPE_DIRUPDATEITEM, 0, true};
constexpr ApiCallTraits kDeleteItem{PYLCALLTYPE_DIRDELETEITEM, 0, true};
constexpr ApiCallTraits kModCount{PYLCALLTYPE_DIRGETMODCOUNT, 0, true};
constexpr ApiCallTraits kSetAccess{PYLCALLTYPE_DIRSETACCESS, PYLGATE_NO_HANDLE, false};

diritem::Item itemOf(const PYLBUFFER* item) {
  if (!item || !item->pBuffer) return {nullptr, 0};
  return {static_cast<uint8_t*>(item->pBuffer), item->BufLen};
}

// The item calls have a guard but no gate: whatever escapes is a 0.
template <class Body>
int32_t guarded(Body&& body) {
  try {
    return body() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int32_t setAccessBody(PYLDIRACCESSOPT_1* access) {
  if (!access || access->Signature != PYLDIRACCESSOPT_SIGNATURE || access->Version > 1)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 1,
                          "Null Access record or invalid version/ signature");
  if ((access->UserId == nullptr) != (access->Password == nullptr))
    return refuseArgument(PYLRC_INVALID_PARAMETER, 2,
                          "Either specify both Id and password or neither");
  return pylCoreDirAccess(access->UserId, access->Password);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

extern "C" {

PYL_EXPORT int32_t pylDirLookUp(HPYL handle, PYLDIRSEARCHREQ_1* request,
                                PYLDIRSEARCHRES_1* result) {
  PYL_API_FUNCTION(apiid::DirLookUp, "%lX, %p, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(request), static_cast<void*>(result));
  PYL_API_RETURN(runApiCall(kLookUp, handle, [&](ApiCall& call) {
    return pylCoreDirLookUp(call.handle, request, result);
  }));
}

PYL_EXPORT int32_t pylDirGetItem(HPYL handle, PYLDIRITEMREQ_1* request, PYLBUFFER* item) {
  PYL_API_FUNCTION(apiid::DirGetItem, "%lX, %p, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(request), static_cast<void*>(item));
  PYL_API_RETURN(runApiCall(kGetItem, handle, [&](ApiCall& call) {
    return pylCoreDirGetItem(call.handle, request, item);
  }));
}

PYL_EXPORT int32_t pylDirUpdateItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item) {
  PYL_API_FUNCTION(apiid::DirUpdateItem, "%lX, %p, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(options), static_cast<void*>(item));
  PYL_API_RETURN(runApiCall(kUpdateItem, handle, [&](ApiCall& call) {
    return pylCoreDirUpdateItem(call.handle, options, item);
  }));
}

PYL_EXPORT int32_t pylDirDeleteItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item) {
  PYL_API_FUNCTION(apiid::DirDeleteItem, "%lX, %p, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(options), static_cast<void*>(item));
  PYL_API_RETURN(runApiCall(kDeleteItem, handle, [&](ApiCall& call) {
    return pylCoreDirDeleteItem(call.handle, options, item);
  }));
}

PYL_EXPORT int32_t pylDirGetModCount(HPYL handle, uint32_t* modCount) {
  PYL_API_FUNCTION(apiid::DirGetModCount, "%lX, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(modCount));
  PYL_API_RETURN(runApiCall(kModCount, handle, [&](ApiCall& call) {
    if (!modCount)
      return static_cast<int32_t>(
          refuseArgument(PYLRC_INVALID_PARAMETER, 1, "Modcount pointer is NULL"));
    return pylCoreDirGetModCount(call.handle, modCount);
  }));
}

PYL_EXPORT int32_t pylDirSetAccess(PYLDIRACCESSOPT_1* access) {
  PYL_API_FUNCTION(apiid::DirSetAccess, "%p", static_cast<void*>(access));
  PYL_API_RETURN(runApiCall(kSetAccess, 0, [&](ApiCall&) { return setAccessBody(access); }));
}

PYL_EXPORT int32_t pylDirGetDnEx(PYLBUFFER* item, char** dn) {
  PYL_API_FUNCTION(apiid::DirGetDnEx, "%p, %p", static_cast<void*>(item), static_cast<void*>(dn));
  PYL_API_RETURN(guarded([&] {
    const char* found = dn ? diritem::dn(itemOf(item)) : nullptr;
    if (found) *dn = const_cast<char*>(found);
    return found != nullptr;
  }));
}

PYL_EXPORT int32_t pylDirCountAttributesEx(PYLBUFFER* item, uint32_t* count) {
  PYL_API_FUNCTION(apiid::DirCountAttributesEx, "%p, %p", static_cast<void*>(item),
                   static_cast<void*>(count));
  PYL_API_RETURN(guarded([&] { return count && diritem::count(itemOf(item), *count); }));
}

PYL_EXPORT int32_t pylDirGetAttributeAtEx(PYLBUFFER* item, uint32_t index, char** name,
                                          char** value) {
  PYL_API_FUNCTION(apiid::DirGetAttributeAtEx, "%p, %d, %p, %p", static_cast<void*>(item),
                   static_cast<int>(index), static_cast<void*>(name), static_cast<void*>(value));
  PYL_API_RETURN(guarded([&] {
    const char* foundName = nullptr;
    const char* foundValue = nullptr;
    if (!name || !value || !diritem::attributeAt(itemOf(item), index, foundName, foundValue))
      return false;
    *name = const_cast<char*>(foundName);
    *value = const_cast<char*>(foundValue);
    return true;
  }));
}

PYL_EXPORT int32_t pylDirGetValueEx(PYLBUFFER* item, const char* name, uint32_t index,
                                    char** value) {
  PYL_API_FUNCTION(apiid::DirGetValueEx, "%p, %p, %d, %p", static_cast<void*>(item),
                   static_cast<const void*>(name), static_cast<int>(index),
                   static_cast<void*>(value));
  PYL_API_RETURN(guarded([&] {
    const char* found = nullptr;
    if (!value || !diritem::valueOf(itemOf(item), name, index, found)) return false;
    *value = const_cast<char*>(found);
    return true;
  }));
}

PYL_EXPORT int32_t pylDirSetDnEx(PYLBUFFER* item, const char* dn) {
  PYL_API_FUNCTION(apiid::DirSetDnEx, "%p, %p", static_cast<void*>(item),
                   static_cast<const void*>(dn));
  PYL_API_RETURN(guarded([&] { return diritem::setDn(itemOf(item), dn); }));
}

PYL_EXPORT int32_t pylDirSetItemEx(PYLBUFFER* item, const char* name, const char* value) {
  PYL_API_FUNCTION(apiid::DirSetItemEx, "%p, %p, %p", static_cast<void*>(item),
                   static_cast<const void*>(name), static_cast<const void*>(value));
  PYL_API_RETURN(guarded([&] { return diritem::append(itemOf(item), name, value); }));
}

}  // extern "C"
