// The run sequence of the importer: the front end over one source, then,
// when it had no errors, the declaration walk and the definition file.
#pragma once

#include <string>

#include "support/exit_hooks.h"

// Thrown after a Fatal front-end message, by the driver's exit hook or by a
// module without one; the program's recovery point catches it.
using VobCblFatalStop = vobcbl::FatalStop;

// Installs vobCblExitHook in every front-end module.
void vobCblInstallExitHook();
[[noreturn]] void vobCblExitHook();
// 0 when the conversion ran, 1 when the source contained errors. Front-end
// fatal stops, conversion and repository errors pass to the caller.
int vobCblRun(const std::string& input, bool freeFormat);
// Writes the stored front-end messages, then the closing error text; for
// the recovery point.
void vobCblReportFatalStop();
// The definition file named after the input: the part from the last "."
// of its file name on replaced by ".mdr".
std::string vobCblDefaultOutput(const std::string& input);
// Whether the file may be replaced by a definition file the user did not
// name: it is missing, or it is a definition file itself (an XML document
// whose root is the definition file's).
bool vobCblMayReplaceUnnamed(const std::string& path);
