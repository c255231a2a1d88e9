// A read-only shared mapping of a connection's log file. After another
// connection's commit SQLite reads every page it needs again, and most of
// them are frames of the log: read through the mapping, each is a copy
// instead of a call into the kernel, made while the write lock is held.
// The mapping reserves address space past the file's end; a read is served
// from it only below the size last seen (fstat when a read goes past), so
// it never touches a page beyond the end. The log is never made shorter
// while a connection has it open (no journal size limit, no truncating
// checkpoint; only the last connection's close removes it). The pages read
// through the mapping are let go after every megabyte read (a small read
// counting as the pages a fault maps around it), so that
// the process holds no more of the log than that, however large the
// messages that pass through it.
#pragma once

#include <cstdint>

namespace mqs {

// Plain data: it lives in the file structure SQLite allocates.
struct LogView {
  int fd;                 // a descriptor of our own (the log has no POSIX locks)
  unsigned char* bytes;   // the mapping, or null: every read goes to the file
  int64_t known;          // the file holds at least this many bytes
  int64_t readSinceDrop;  // bytes copied since the mapped pages were last let go
};

// What a view reads before it lets its mapped pages go.
inline constexpr int64_t kLogViewResidentBytes = int64_t{1} << 20;
// What the kernel maps at a fault on a file mapping (its fault-around).
inline constexpr int64_t kLogViewFaultAroundBytes = int64_t{64} << 10;

// Maps the log at `path`; on any failure the view stays empty.
void openLogView(LogView& view, const char* path);
// Copies `amount` bytes at `offset` when the view has them; false when the
// read is to go to the file.
bool readLogView(LogView& view, void* out, int amount, int64_t offset);
// After a truncation by this connection.
void shortenLogView(LogView& view, int64_t size);
void closeLogView(LogView& view);

}  // namespace mqs
