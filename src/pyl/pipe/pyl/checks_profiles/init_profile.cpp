// The application definition of a new connection and its initialisation
// profile.
#include <cstddef>
#include <cstring>

#include "checks_profiles/profile_common.h"
#include "checks_profiles/profile_fields.h"
#include "checks_profiles/profiles.h"
#include "core/api_error.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/text_fields.h"
#include "directory/directory_lookups.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kElementTypeBits = 0xFFFF;
constexpr size_t kAppDef1Bytes = offsetof(PYLAPPDEF, ModelQ);
constexpr size_t kAppDef2Bytes = offsetof(PYLAPPDEF, hToILS);

bool appDefValid(const PYLAPPDEF* appDef) {
  return appDef && appDef->Signature == PYLAPPDEF_SIGNATURE &&
         appDef->Version <= PYLAPPDEF_VERSION_3;
}

// Copies what the caller's version holds; versions 1 and 2 become 3 with
// the fields they lack empty.
void copyAppDef(const PYLAPPDEF& caller, PYLAPPDEF& copy) {
  std::memset(static_cast<void*>(&copy), 0, sizeof copy);
  size_t bytes = caller.Version == PYLAPPDEF_VERSION_1   ? kAppDef1Bytes
                 : caller.Version == PYLAPPDEF_VERSION_2 ? kAppDef2Bytes
                                                         : sizeof copy;
  std::memcpy(static_cast<void*>(&copy), &caller, bytes);
  if (bytes != sizeof copy) copy.Version = PYLAPPDEF_VERSION_3;
}

void storeInConnection(PylConnection& connection, const PylInitRecord& record) {
  connection.elementType = static_cast<int32_t>(record.ElementType & kElementTypeBits);
  connection.appDef = *record.AppDef;
  copyField(connection.elementName, record.AppDef->Name);
}

bool takeText(bool decides, const char (&target)[PYL_TEXT_FIELD]) {
  return decides || target[0] == '\0';
}

}  // namespace

void applyInitProfile(const PYLINITPROFILE& profile, PylInitRecord& record) {
  PYLAPPDEF& appDef = *record.AppDef;
  bool override = profile.ProfileType == PYLPROFILE_OVERRIDE;
  if ((profile.FieldMask & PYLINITMASK_ELEMENT_TYPE) &&
      (override || (record.ElementType & kElementTypeBits) == PYL_ELEMENT_FROM_PROFILE))
    record.ElementType = static_cast<uint32_t>(profile.ElementType);
  if ((profile.FieldMask & PYLINITMASK_ELEMENT_NAME) && takeText(override, appDef.Name))
    std::memcpy(appDef.Name, profile.ElementName, PYL_TEXT_FIELD);
  if ((profile.FieldMask & PYLINITMASK_MODEL_QUEUE) && takeText(override, appDef.ModelQ))
    std::memcpy(appDef.ModelQ, profile.ModelQueue, PYL_TEXT_FIELD);
  if (!(profile.FieldMask & PYLINITMASK_OPTIONS)) return;
  if (override && (profile.FieldMask & PYLINITMASK_OPTIONS_MASK))
    appDef.Options = mergeMaskedOptions(appDef.Options, profile.Options, profile.OptionsMask);
  else if (override ||
           (profile.ProfileType == PYLPROFILE_DEFAULT && appDef.Options == PYLAPPOPT_FROM_PROFILE))
    appDef.Options = profile.Options;
}

}  // namespace pyl

using namespace pyl;

int32_t pylCheckAppDef(HPYL handle, PylInitRecord* record) {
  PYL_CORE_FUNCTION(fid::CheckAppDef, "hPyl=%X record=%p", handle, record);
  const PYLAPPDEF* caller = record->AppDef;
  if (!appDefValid(caller)) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_APPDEF, 3,
                         "Invalid Signature/Version on PYLAPPDEF structure");
    PYL_RETURN(0);
  }
  bool hasInitProfile = caller->Version >= PYLAPPDEF_VERSION_2 && caller->InitProfile[0] != '\0';
  if ((record->ElementType & kElementTypeBits) == PYL_ELEMENT_FROM_PROFILE && !hasInitProfile) {
    PYL_RECORD_API_ERROR(PYLRC_INVALID_PARAMETER, 1, "No Init Profile Specified");
    PYL_RETURN(0);
  }
  if (caller->Version == PYLAPPDEF_VERSION_1) PYL_TRACE_NOTE("Migrating v1 AppDef");
  copyAppDef(*caller, record->Copy);
  record->AppDef = &record->Copy;
  cutTrailingBlanks(record->Copy.Name);
  cutTrailingBlanks(record->Copy.InitProfile);
  if (PylConnection* connection = resolveConnection(handle))
    storeInConnection(*connection, *record);
  PYL_RETURN(1);
}

int32_t pylProfileOnInit(HPYL handle, PylInitRecord* record) {
  PYL_CORE_FUNCTION(fid::ProfileOnInit, "hPyl=%X record=%p", handle, record);
  int32_t result = pylProfileInitDefaults(handle, record);
  if (result) {
    cutTrailingBlanks(record->AppDef->Name);
    if (PylConnection* connection = resolveConnection(handle))
      storeInConnection(*connection, *record);
  }
  PYL_RETURN(result);
}

int32_t pylProfileInitDefaults(HPYL handle, PylInitRecord* record) {
  PYL_CORE_FUNCTION(fid::ProfileInitDefaults, "hPyl=%X record=%p", handle, record);
  PylConnection* connection = resolveConnection(handle);
  char name[PYL_TEXT_FIELD + 1];
  profileNameField(record->AppDef->InitProfile, name);
  if (name[0] == '\0' || !connection) PYL_RETURN(1);
  PYL_TRACE_NOTE("Init profile %s", name);
  if (!pylInitProfileLookUp(handle, name, &connection->initProfile)) PYL_RETURN(0);
  applyInitProfile(connection->initProfile, *record);
  PYL_RETURN(1);
}
