// Errors of the LDAP object API. Every operation that can fail takes a last
// DException** argument: null on success, a new error on failure, which the
// caller frees with DConnection::deleteObject. Nothing is thrown.
#pragma once

#include <cstdint>
#include <string>

#include "tevcpp/element.h"
#include "tevcpp/library_access.h"
#include "tevcpp_export.h"

// Result codes of the API, one per kind of operation.
enum DExceptionCode : int32_t {
  DEXC_ADD = 601,
  DEXC_AUTHENTICATE = 602,
  DEXC_COMPARE = 603,
  DEXC_CONNECT = 604,
  DEXC_REMOVE = 605,
  DEXC_DISCONNECT = 606,
  DEXC_MODIFY = 607,
  DEXC_RENAME = 608,
  DEXC_SEARCH = 609,
  DEXC_READ = 610,
  DEXC_MOVE = 611,
  DEXC_COMPARATOR = 612,
  DEXC_GET_RESULT = 613,
  DEXC_REMOVE_NON_LEAF = 614,
  DEXC_CACHE = 615,
  DEXC_TIMER = 616,
};

class TEVCPP_EXPORT DException : public DElement {
 public:
  // The message, or null; it lives as long as the program.
  const char* getErrorMessage() const { return infoMsg; }
  int32_t getResultCode() const { return errorCode; }
  // The LDAP result code behind the failure, 0 when none.
  int32_t getLdapErrorCode() const { return ldapErrorCode; }
  // What the system said, naming the file it was about; empty when none.
  const std::string& getDetail() const { return detail; }
  // "infoMsg", "infoSMsg" (the LDAP text of the LDAP result code when there
  // is one, then the detail when there is one) and "errorCode"; free it
  // with DConnection::freeString.
  char* ToString() const;
  // The dump at an indent, in the compact or the block form.
  std::string dumpText(int indent, bool compact) const;

 private:
  TEVCPP_LIBRARY_ACCESS
  DException() : DElement(DELEMENT_EXCEPTION) {}
  explicit DException(const char* message) : DElement(DELEMENT_EXCEPTION), infoMsg(message) {}
  DException(const char* message, int32_t code, const char* secondary)
      : DElement(DELEMENT_EXCEPTION), infoMsg(message), infoSMsg(secondary), errorCode(code) {}
  DException(const char* message, int32_t code, int32_t ldapResult)
      : DElement(DELEMENT_EXCEPTION),
        infoMsg(message),
        errorCode(code),
        ldapErrorCode(ldapResult) {}
  DException(const char* message, int32_t code, const char* secondary, const char* /*unused*/)
      : DException(message, code, secondary) {}
  ~DException() override = default;

  const char* getInfoMsg() const { return infoMsg ? infoMsg : ""; }
  bool setInfoMsg(const char* text) {
    infoMsg = text;
    return true;
  }
  const char* getInfoSMsg() const { return infoSMsg ? infoSMsg : ""; }
  bool setInfoSMsg(const char* text) {
    infoSMsg = text;
    return true;
  }
  int32_t getErrorCode() const { return errorCode; }
  bool setErrorCode(int32_t code) {
    errorCode = code;
    return true;
  }
  DException* copy() const;

  std::string detail;
  const char* infoMsg = nullptr;
  const char* infoSMsg = nullptr;
  int32_t errorCode = 0;
  int32_t ldapErrorCode = 0;
};
