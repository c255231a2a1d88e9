#include "result_codes.h"

#include "client.h"

namespace tevbkld {
namespace {

constexpr int kClassicBase = 0x50;
constexpr int kLowestMappedClientCode = LDAP_REFERRAL_LIMIT_EXCEEDED;  // -17

}  // namespace

int classicCode(int code) {
  if (code < 0 && code >= kLowestMappedClientCode) return kClassicBase - code;
  return code;
}

int clientCode(int classic) {
  if (classic > kClassicBase && classic <= kClassicBase - kLowestMappedClientCode)
    return kClassicBase - classic;
  return classic;
}

bool isLostServer(int classic, LostServerSet set) {
  switch (classic) {
    case LDAP_TIMELIMIT_EXCEEDED:
    // A call without a time-out of its own ran out of the directory's: the
    // server took the request and did not answer in time.
    case 0x55:
      return set == LostServerSet::kWithTimeLimit;
    case LDAP_BUSY:
    case LDAP_UNAVAILABLE:
    case LDAP_LOOP_DETECT:
    case 0x51:  // server down
    case 0x53:  // encoding error
    case 0x54:  // decoding error
    case 0x5a:  // no memory
      return true;
    default:
      return false;
  }
}

int lastClientCode(LDAP* ld) {
  int code = LDAP_OTHER;
  if (ldap_get_option(ld, LDAP_OPT_RESULT_CODE, &code) != LDAP_OPT_SUCCESS) return LDAP_OTHER;
  return classicCode(code);
}

}  // namespace tevbkld
