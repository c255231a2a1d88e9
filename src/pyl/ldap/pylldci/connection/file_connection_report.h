// Reports and failure-trace ids of the LDIF file back end.
#pragma once

#include <cstdint>

#include "entry_model/control_block.h"
#include "pylxtra/pyl_error_codes.h"

namespace pylldci {

inline constexpr const char* kFileConnectionUnit = "pyllbfi";

inline constexpr uint32_t kFuncIdFileExists = 20051;
inline constexpr uint32_t kFuncIdFileCheckBase = 20052;
inline constexpr uint32_t kFuncIdFileGetEntries = 20053;
inline constexpr uint32_t kFuncIdFileList = 20054;
inline constexpr uint32_t kFuncIdFileAdd = 20055;
inline constexpr uint32_t kFuncIdFileRemove = 20056;
inline constexpr uint32_t kFuncIdFileModify = 20057;
inline constexpr uint32_t kFuncIdFileMove = 20058;
inline constexpr uint32_t kFuncIdFileConstructor = 20059;
inline constexpr uint32_t kFuncIdFileGetModCount = 20060;
inline constexpr uint32_t kFuncIdFileBindAs = 20061;
inline constexpr uint32_t kFuncIdFileGet = 20062;
inline constexpr uint32_t kFuncIdFileGetSubtree = 20063;
inline constexpr uint32_t kFuncIdFileMakeConnection = 20064;
inline constexpr uint32_t kFuncIdFileGetBaseDn = 20066;
inline constexpr uint32_t kFuncIdFileGetVelaBaseDn = 20121;
inline constexpr uint32_t kFuncIdFileGetVrkBaseDn = 20122;
inline constexpr uint32_t kFuncIdFileGetDNList = 20130;

// An LDIF error of the file back end (operation type LDIF unless given).
inline void reportFileError(PYLXCTL* ctl, uint32_t returnCode, uint32_t reason, int32_t position,
                            const char* text, int line, uint32_t opType = PYLOPTYPE_LDIF) {
  recordError(ctl, returnCode, opType, reason, position, text, line, kFileConnectionUnit);
}

inline const char* orNull(const char* text) { return text ? text : "(null)"; }

}  // namespace pylldci
