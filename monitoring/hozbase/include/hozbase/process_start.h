// The process key the monitoring programs keep of a process, starting a
// program as a detached process, and telling whether a process still runs.
#pragma once

#include <cstdint>

namespace hoz {

// Kind 2: ProcessId holds the pid (bytes 0 to 3) and its start in clock
// ticks after boot (bytes 4 to 11), so a reused pid is another process.
struct ProcessKey {
  int32_t IdType = 0;
  unsigned char ProcessId[20] = {};

  int32_t pid() const;
  int64_t startTicks() const;
  void set(int32_t pid, int64_t startTicks);
};
static_assert(sizeof(ProcessKey) == 24);

void SetId(ProcessKey* key);

// 0 with the new process's key, or the errno (the key's pid then 0). The
// program is started without a shell, in a session of its own; parameters
// are split as SplitCommandWords does (a refused text gives E2BIG).
int StartProcess(ProcessKey* key, const char* program, const char* parameters);

// 1 when the key's process runs (a reused pid does not count).
int IsProcessActive(const ProcessKey* key, int traced);

// 1 when the id is among the running processes.
int EnumerateProcesses(int32_t pid);

}  // namespace hoz
