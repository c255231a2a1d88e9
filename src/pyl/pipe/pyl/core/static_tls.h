// Thread-local words of the core read at a fixed offset from the thread
// pointer, with no call into the dynamic linker: the handle pins, the
// remembered context and the resolved connections are read dozens of times
// a call. Applications link the library, so its thread-local block is part
// of the process's initial one; a process that loads the library later
// (a plug-in that brings it in) places the block in the C library's reserve
// for such blocks, which holds 512 bytes: keep the library's thread-local
// storage well under that.
#pragma once

#define PYL_STATIC_TLS __attribute__((tls_model("initial-exec")))
