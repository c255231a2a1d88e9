// Thread-local words of the core read at a fixed offset from the thread
// pointer, with no call into the dynamic linker: the handle pins, the
// remembered context, the resolved connections and the failure trace's
// writer slot are read dozens of times a call. One such word puts the
// library's whole thread-local block in static TLS. Applications link the
// library, so the block sits in the process's initial one; a library that
// brings the core in when it is loaded later (a JVM's natives, an exit, a
// plug-in) finds the block in the C library's reserve for such loads, shared
// with every other library loaded so (with glibc's defaults about 1 KB, and
// 512 bytes more only while other libraries have not borrowed them), and
// that load fails when the block does not fit. The whole block, some 240
// bytes today, is kept under 512 (core/tests/late_load_test.cpp): anything
// larger than a few words lives on the heap behind one such word
// (trailers/thread_header_memo.h).
#pragma once

#define PYL_STATIC_TLS __attribute__((tls_model("initial-exec")))
