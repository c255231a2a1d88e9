// Thread-local words of the core read at a fixed offset from the thread
// pointer, with no call into the dynamic linker: the handle pins, the
// remembered context, the resolved connections and the failure trace's
// writer slot are read dozens of times a call. Applications link the
// library, so its thread-local block sits in the process's initial one; a
// library that brings the core in when it is loaded later finds the block
// in the C library's reserve for such loads (512 bytes by default): the
// whole block, some 430 bytes today, must stay within it.
#pragma once

#define PYL_STATIC_TLS __attribute__((tls_model("initial-exec")))
