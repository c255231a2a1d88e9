// Finding the error profile of a failed call in the directory: the name
// the call gave, then the element's, then the subnet's.
#include <cstring>

#include "core/call_record.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/text_fields.h"
#include "core/thread_context.h"
#include "directory/directory_lookups.h"
#include "errors/error_function_ids.h"
#include "errors/error_profiles.h"
#include "errors/saved_error_status.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

const char* elementProfileName(const PylConnection& connection) {
  return connection.elementErrorProfile;
}
const char* subnetProfileName(const PylConnection& connection) {
  return connection.directory.subnet.ErrorProfile;
}

// A name field as the look-up wants it: at most its 132 characters,
// trailing blanks removed.
void trimmedName(const char* field, char (&name)[PYL_PROFILE_NAME_SIZE + 1]) {
  std::memcpy(name, field, PYL_PROFILE_NAME_SIZE);
  name[PYL_PROFILE_NAME_SIZE] = '\0';
  cutTrailingBlanks(name);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylErrorGetProfile(PylThreadContext* context, PYLERRPROFILE* profile) {
  PYL_CORE_FUNCTION(fid::ErrorGetProfile, "context=%p", static_cast<void*>(context));
  const PylConnection* connection = context ? resolveConnection(context->callInProgress) : nullptr;
  if (!connection || !callRecordOf(context) || !profile) PYL_RETURN(0);
  SavedErrorStatus saved(*context);
  const char* candidates[] = {callRecordOf(context)->ErrorProfileName,
                              elementProfileName(*connection), subnetProfileName(*connection)};
  for (const char* candidate : candidates) {
    if (!candidate || candidate[0] == '\0') continue;
    char name[PYL_PROFILE_NAME_SIZE + 1];
    trimmedName(candidate, name);
    // A failed look-up leaves the profile in hand as it was.
    PYLERRPROFILE found = *profile;
    if (pylErrProfileLookUp(context->callInProgress, name, &found)) {
      *profile = found;
      PYL_RETURN(1);
    }
  }
  PYL_RETURN(0);
}
