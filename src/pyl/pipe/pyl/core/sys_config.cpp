#include "core/sys_config.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "core/thread_context.h"
#include "oslayer/c_locale.h"
#include "oslayer/process.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// The account name of a user id into name; 0, or the error of the look-up
// (ENOENT when the account database does not know the id).
int accountName(uid_t uid, std::string& name) {
  long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  int rc;
  while ((rc = getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
    buffer.resize(buffer.size() * 2);
  if (rc != 0) return rc;
  if (!found) return ENOENT;
  name = found->pw_name;
  return 0;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylInitSysConfig(PylThreadContext* context) {
  PYL_CORE_FUNCTION(fid::InitSysConfig, "context=%p", static_cast<void*>(context));
  std::string program = osl::programPath();
  if (program.empty()) {
    int error = errno ? errno : ENOENT;
    PYL_RECORD_ERROR(PYLRC_SYSCONFIG_FAILURE, PYLOPTYPE_OS, error, 1, PYLETYPE_ERROR,
                     osl::cStrerror(error));
    PYL_RETURN(0);
  }
  copyField(context->sysConfig.programName, program.c_str());
  if (!pylInitSysConfigUserId(context)) PYL_RETURN(0);
  PYL_TRACE_NOTE("Progarm Name <%s> UserId <%s> Domain <%s>", context->sysConfig.programName,
                 context->sysConfig.userId, context->sysConfig.domainName);
  PYL_RETURN(1);
}

int32_t pylInitSysConfigUserId(PylThreadContext* context) {
  PYL_CORE_FUNCTION(fid::InitSysConfigUserId, "context=%p", static_cast<void*>(context));
  // Threads carry no identity of their own here: the process's real user
  // stands for the thread's account.
  PYL_TRACE_NOTE("No thread token - using process information");
  PYL_TRACE_NOTE("Got a Primary token");
  std::string user;
  if (int error = accountName(getuid(), user); error != 0) {
    PYL_TRACE_NOTE("LookupAccountSid() Failed [%d] <%s>", error, osl::cStrerror(error));
    PYL_TRACE_NOTE("Could not obtain user information set Unknown");
    copyField(context->sysConfig.userId, "Unknown");
    copyField(context->sysConfig.domainName, "Unknown");
    PYL_RETURN(0);
  }
  copyField(context->sysConfig.userId, user.c_str());
  // Accounts are local to the computer, which therefore names the domain.
  copyField(context->sysConfig.domainName, osl::computerName().c_str());
  PYL_RETURN(1);
}

int32_t pylLogInitialize() { return 1; }
