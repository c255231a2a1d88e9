// The temporary files of whole-file rewrites, named after their writer so
// that what a killed writer left can be told from a living writer's.
#pragma once

#include <string>

namespace osl {

// The folder the file at `path` lies in ("." for a bare name).
std::string folderOf(const std::string& path);

// The mkstemp pattern of a rewrite of `path` by this process:
// "<path>.~<pid>.<start>.XXXXXX" (the process's id and start time).
std::string temporaryPattern(const std::string& path);

// Removes the temporary files of rewrites of `path` whose writers have
// ended (a process killed during its rewrite); those of living writers and
// every other file stay. Looks once per path in a process, at its first
// rewrite there.
void removeLeftoverTemporaries(const std::string& path);

}  // namespace osl
