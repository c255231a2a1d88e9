// What user function calls use of the helper-function handle API: the
// calling thread's last error, and message handles over the engine's
// values. Argument and result handles are made and closed by the engine.
#pragma once
#include <string>

#include "zemconv/zemfunlib.h"
#include "zemdata/object.h"

// Clears the thread's last error.
void zemUfResetLastError();
// The message text of the main part of the thread's last error (empty when
// there is none).
std::string zemUfLastErrorText();
// A new message handle over a message whose root is the value.
ZEMFUNHANDLE zemUfOpenHandle(const ZemDcObjectRef& value);
// The root value of the message behind a live handle; null for a handle
// the API does not know (it is never read).
ZemDcObjectRef zemUfHandleValue(ZEMFUNHANDLE handle);
// Closes a handle made by zemUfOpenHandle.
void zemUfCloseHandle(ZEMFUNHANDLE handle);
