// The report of one message information: its exception, workflow, message
// and theme blocks, written line by line.
#pragma once

#include <functional>
#include <string>

#include "com/com_script.h"

namespace pylxsems {

using WriteLine = std::function<void(const std::string& text)>;

// info is what InterpretMessage gave for request; element answers the
// theme query.
void WriteMessageReport(com::ComScript& element, com::ComScript& info, com::ComScript& request,
                        const WriteLine& write);

}  // namespace pylxsems
