// One run per connector configuration: a process takes the configuration's
// run lock before it starts the connector and holds it for its whole life;
// the kernel frees it when the process ends, however it ends.
#pragma once

#include <string>

namespace yixitfce {

struct RunLockResult {
  bool taken = false;
  // Not taken: the process id of the run that holds it (0 when it could not
  // be read), or, when the lock could not be used at all, why.
  long holder = 0;
  std::string problem;
};

// The lock of the configuration id within the directory the process reads
// (PYLDIR, else the suite's settings file), under folder.
std::string runLockPath(const std::string& folder, const std::string& configId);

// Takes the lock at path for the rest of the process's life and records
// this process's id in it; a normal exit or a quick_exit removes the file (a
// killed run leaves it, and the next run takes it over). Once taken, the
// files of the folder's other run locks that no process holds are removed.
RunLockResult takeRunLock(const std::string& path);

// Removes the run-lock files under folder, but keep, whose lock no process
// holds.
void removeStaleRunLocks(const std::string& folder, const std::string& keep);

}  // namespace yixitfce
