// Replacing a file whole: the new contents go to a temporary file in the
// same folder, are flushed to the disk and then renamed over the old file,
// so a failure never loses or cuts the old contents.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace pylldci {

enum class ReplaceFailure { kNone, kCreate, kWrite, kCommit };

// Calls write with the temporary file; its false result, a failed flush or
// a failed rename leave path as it was and remove the temporary file.
ReplaceFailure replaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write);

// Makes backup a copy of path (a missing path is not an error).
bool keepCopy(const std::string& path, const std::string& backup);

}  // namespace pylldci
