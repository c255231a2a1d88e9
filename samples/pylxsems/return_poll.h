// One poll of the RETURN action: the first exception message of the queue
// goes back to the application concerned, on a theme rebuilt to lead
// there, with the data "MESSAGE-MODIFIED-BY-EMS". The message is browsed,
// answered and only then taken off the queue, the answer and the removal
// in one local unit of work: a failure anywhere leaves it on the queue.
#pragma once

#include <cstdint>
#include <string>

#include "com/com_script.h"
#include "message_report.h"

namespace pylxsems {

// Get options as both actions read the queue: no exception service, native
// messages allowed, the previous theme closed, no wait, the operation given.
com::ComScript ExceptionGetOptions(int32_t operation);

// Raises FormError on a failure; nothing happens on an empty queue.
void ReturnOneMessage(com::ComScript& element, int maxRetry, bool verbose, const std::string& sep,
                      const WriteLine& write);

}  // namespace pylxsems
