// Thread-local words of the core read at a fixed offset from the thread
// pointer, with no call into the dynamic linker: the handle pins, the
// remembered context and the resolved connections are read dozens of times
// a call. Applications link the library, so these words sit in the
// process's initial thread-local block; a library that brings the core in
// when it is loaded later finds them in the C library's reserve for such
// words (all of them take under 200 bytes).
#pragma once

#define PYL_STATIC_TLS __attribute__((tls_model("initial-exec")))
