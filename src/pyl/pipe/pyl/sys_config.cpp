#include "sys_config.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core_trace.h"
#include "function_ids.h"
#include "oslayer/process.h"
#include "pylxtra/pyl_error_codes.h"
#include "record_error.h"
#include "text_fields.h"
#include "thread_context.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

int32_t pylInitSysConfig(PylThreadContext* context) {
  PYL_CORE_FUNCTION(fid::InitSysConfig, "context=%p", static_cast<void*>(context));
  std::string program = osl::programPath();
  if (program.empty()) {
    int error = errno ? errno : ENOENT;
    PYL_RECORD_ERROR(PYLRC_SYSCONFIG_FAILURE, PYLOPTYPE_OS, error, 1, PYLETYPE_ERROR,
                     std::strerror(error));
    PYL_RETURN(0);
  }
  copyField(context->sysConfig.programName, program.c_str());
  int32_t result = pylInitSysConfigUserId(context);
  PYL_TRACE_NOTE("Progarm Name <%s> UserId <%s> Domain <%s>", context->sysConfig.programName,
                 context->sysConfig.userId, context->sysConfig.domainName);
  PYL_RETURN(result);
}

int32_t pylInitSysConfigUserId(PylThreadContext* context) {
  PYL_CORE_FUNCTION(fid::InitSysConfigUserId, "context=%p", static_cast<void*>(context));
  passwd entry{};
  passwd* found = nullptr;
  char buffer[1024];
  int rc = getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found);
  if (rc != 0 || !found) {
    PYL_TRACE_NOTE("getpwuid_r() Failed [%d] <%s>", rc, std::strerror(rc ? rc : ENOENT));
    PYL_TRACE_NOTE("Could not obtain user information set Unknown");
    copyField(context->sysConfig.userId, "Unknown");
    copyField(context->sysConfig.domainName, "Unknown");
    PYL_RETURN(0);
  }
  copyField(context->sysConfig.userId, found->pw_name);
  // Accounts are local to the computer, which therefore names the domain.
  copyField(context->sysConfig.domainName, osl::computerName().c_str());
  PYL_RETURN(1);
}

int32_t pylLogInitialize() { return 1; }
