// Raising a failed return code: the error object it holds when it has one,
// otherwise a full error with its code and message in the given layer.
#pragma once
#include "vobutil/rc.h"
#include "zem_export.h"

[[noreturn]] ZEM_EXPORT void zemThrowRcCore(const VobRc& rc);
[[noreturn]] ZEM_EXPORT void zemThrowRcConv(const VobRc& rc);
[[noreturn]] ZEM_EXPORT void zemThrowRcHf(const VobRc& rc);
