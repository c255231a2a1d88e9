/*
 * Turns problems found in a function library into error texts and passes them to an error handler.
 * The caller first sets which function and argument it is looking at; the library, function and
 * argument methods then word the problem at their level and all end in report. The failed mark set
 * there is never cleared, so one problem marks the rest of the check as failed. Function and
 * argument names are held as plain pointers and must stay valid while they are in use.
 */
#include "userlib/user_func_error.h"

#include "vobutil/error.h"
#include "vobutil/insert.h"
#include "zemutil/error_handler.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {
constexpr uint32_t kFailedLayer = 110;
}  // namespace

std::string zemUfInvalidValue(const char* record, const char* field) {
  return VobInsert::subst("%s::%s has an invalid value.", VobTextInsert(record),
                          VobTextInsert(field));
}

// Index 2 with the name "trim" gives "[2] trim"; without a name only "[2]" is left. Indexes count
// from zero.
std::string ZemUserFuncError::identify(const char* name, int32_t index) {
  const VobIntInsert number(index);
  if (name == nullptr || *name == '\0') return VobInsert::subst("[%s]", number);
  return VobInsert::subst("[%s] %s", number, VobTextInsert(name));
}

void ZemUserFuncError::library(const std::string& problem, const std::string& userMessage) {
  const VobTextInsert lib(library_), text(problem);
  if (userMessage.empty()) {
    report(VobInsert::subst("Error in the function library '%s': %s", lib, text));
  } else {
    report(VobInsert::subst("Error in the function '%s': %s. User message: %s.", lib, text,
                            VobTextInsert(userMessage)));
  }
}

void ZemUserFuncError::function(const std::string& problem) {
  const std::string which = identify(function_, functionIndex_);
  report(VobInsert::subst("Error in the function library '%s', function %s: %s",
                          VobTextInsert(library_), VobTextInsert(which), VobTextInsert(problem)));
}

void ZemUserFuncError::argument(const std::string& problem) {
  const std::string which = identify(function_, functionIndex_);
  const std::string arg = identify(arg_, argIndex_);
  report(VobInsert::subst("Error in the function library '%s', function %s, arg %s: %s",
                          VobTextInsert(library_), VobTextInsert(which), VobTextInsert(arg),
                          VobTextInsert(problem)));
}

void ZemUserFuncError::report(const std::string& text) {
  // Set before the handler runs, because the handler may throw and not come back here.
  failed_ = true;
  const VobErrorFull error(ZEMRC_FUNCLIB_ERROR, "ZEMRC_FUNCLIB_ERROR", kFailedLayer, "(110)", 0,
                           nullptr, 0, VobError::ERROR, __LINE__, "ZemUserFuncError::report", "1.0",
                           "zemmapfl", zemBuildDate(), text, nullptr);
  handler_.handleError(error);
}
