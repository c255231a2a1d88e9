/*
 * Implements the LDAP adapter's shared helpers: one lock, one log line, one way to raise an error,
 * and the renaming between entry and dictionaryentry, matched without regard to case.
 */
#include "ldap_adapter_support.h"

#include "oslayer/ascii_text.h"
#include "process_locks.h"
#include "vobutil/error.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {
// An empty type that serves only to select this lock's own vobCoreLock instantiation.
struct LdapAdapterLockTag {};
}  // namespace

VobMutex& vobLdapAdapterLock() { return vobCoreLock<LdapAdapterLockTag>(); }

void vobLdapAdapterLog(const std::string& text) {
  RAS1_DEFINE_FUNCTION(logBlock);
  if ((RAS1_Level(&logBlock) & VOB_TRACE_STATE) != 0)
    RAS1_Printf(&logBlock, __LINE__, "%s", text.c_str());
}

void vobLdapRaise(uint32_t returnCode, const char* returnCodeName, const char* function,
                  uint32_t line, const char* file, const std::string& detail) {
  VobErrorFull error(returnCode, returnCodeName, PYLOP_LDAP, "PYLOP_LDAP", 0, nullptr, 1,
                     VobError::ERROR, line, function, "$Revision: 1.1 $", file, vobBuildDate(),
                     detail, nullptr);
  error.logRaise();
}

// Apart from the literal, the result points into modelName's buffer, so it must not be used once
// that string has changed or gone.
const char* vobLdapAttributeName(const std::string& modelName) {
  return osl::asciiCaseCompare(modelName.c_str(), "entry") == 0 ? "dictionaryentry"
                                                                : modelName.c_str();
}

const char* vobModelAttributeName(const char* ldapName) {
  return osl::asciiCaseCompare(ldapName, "dictionaryentry") == 0 ? "entry" : ldapName;
}
