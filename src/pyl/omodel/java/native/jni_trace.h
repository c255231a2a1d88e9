// The library's trace lines through the trace service: an entry event per
// traced function, "Args - " lines and dumps at the argument level, notes
// "!!! - ", warnings "### Warning - " and "Exit: " lines at the note level.
// A line holds at most 350 characters; a longer one is cut and ends in "+".
#pragma once

#include <cstddef>

#include "saq/ras1.h"

namespace pyljni {

enum class TraceKind { Args, Note, Warning, Exit };

// Writes one line of the kind when the block's level asks for it.
void traceLine(RAS1_FunctionBlock& block, int line, TraceKind kind, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// At most this much of a message's or user's bytes goes into a dump.
inline constexpr size_t kUserDataDump = 256;

// A dump of the first min(length, limit) bytes under the title, at the
// argument level; a null block dumps nothing.
void traceDump(RAS1_FunctionBlock& block, int line, const char* title, const void* data,
               size_t length, size_t limit = kUserDataDump);

// Text for a trace line: "(null)" for a null text.
inline const char* orNull(const char* text) { return text ? text : "(null)"; }

}  // namespace pyljni

// First line of a traced function: its block `pyljniBlock_` and the entry
// event.
#define PYLJNI_TRACE(name)                        \
  RAS1_DEFINE_NAMED_FUNCTION(pyljniBlock_, name); \
  if (RAS1_Level(&pyljniBlock_) & 0x40u) RAS1_Event(&pyljniBlock_, __LINE__, RAS1_EVENT_ENTRY)

#define PYLJNI_LINE(kind, ...) \
  ::pyljni::traceLine(pyljniBlock_, __LINE__, ::pyljni::TraceKind::kind, __VA_ARGS__)

#define PYLJNI_DUMP(title, ...) ::pyljni::traceDump(pyljniBlock_, __LINE__, title, __VA_ARGS__)
