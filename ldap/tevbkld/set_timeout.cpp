// ldap_cext_set_timeout: the idle time-out of a handle.
#include "cext_handle.h"
#include "idle_timer.h"
#include "result_codes.h"

extern "C" int ldap_cext_set_timeout(st_ldapcext* h, int seconds) {
  if (!h || seconds < 0) return tevbkld::kParamError;
  tevbkld::HandleLock lock(h);
  tevbkld::setTimer(h, seconds);
  return LDAP_SUCCESS;
}
