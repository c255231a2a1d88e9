// Reports, trace unit and result codes of the LDAP back end.
#pragma once

#include <cstdint>

#include "entry_model/control_block.h"

// Gives the LDAP back end a common way to report errors, number its traced functions, recognise a
// lost server and print null text. After a failed call an operation reads the result code, passes
// it to reportLdapError as the reason and compares it with kLdapServerDown to choose its return
// value.
struct st_ldapcext;

namespace pylldci {

inline constexpr const char* kLdapConnectionUnit = "pyllbld";
inline constexpr int kLdapServerDown = 81;

// Overloads of one operation share an id: both forms of exists trace as 20092.
inline constexpr uint32_t kFuncIdLdapExists = 20092;
inline constexpr uint32_t kFuncIdLdapAdd = 20093;
inline constexpr uint32_t kFuncIdLdapRemove = 20094;
inline constexpr uint32_t kFuncIdLdapModify = 20095;
inline constexpr uint32_t kFuncIdLdapMove = 20096;
inline constexpr uint32_t kFuncIdLdapGetEntries = 20097;
inline constexpr uint32_t kFuncIdLdapList = 20098;
inline constexpr uint32_t kFuncIdLdapConstructor = 20100;
inline constexpr uint32_t kFuncIdLdapGetModCount = 20101;
inline constexpr uint32_t kFuncIdLdapBindAs = 20102;
inline constexpr uint32_t kFuncIdLdapGet = 20103;
inline constexpr uint32_t kFuncIdLdapGetSubtree = 20104;
inline constexpr uint32_t kFuncIdLdapMakeConnection = 20105;
inline constexpr uint32_t kFuncIdLdapGetBaseDn = 20107;
inline constexpr uint32_t kFuncIdLdapSetContextDn = 20118;
inline constexpr uint32_t kFuncIdLdapGetVelaBaseDn = 20119;
inline constexpr uint32_t kFuncIdLdapGetVrkBaseDn = 20120;
inline constexpr uint32_t kFuncIdLdapParseUrls = 20123;
inline constexpr uint32_t kFuncIdLdapModifyDn = 20127;
inline constexpr uint32_t kFuncIdLdapGetDNList = 20129;

// The line is a parameter because __LINE__ written in here would name this header, not the place
// that failed.
inline void reportLdapError(PYLXCTL* ctl, uint32_t returnCode, uint32_t opType, uint32_t reason,
                            int32_t position, const char* text, int line) {
  recordError(ctl, returnCode, opType, reason, position, text, line, kLdapConnectionUnit);
}

// The classic LDAP result code of the handle's last operation (a client
// error of the library reads as 81, server down).
int lastLdapResult(st_ldapcext* ld);

// Trace arguments are formatted with %s, for which a null pointer is undefined behaviour.
inline const char* textOrNull(const char* text) { return text ? text : "(null)"; }

}  // namespace pylldci
