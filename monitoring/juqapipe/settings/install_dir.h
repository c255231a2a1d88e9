// Names of files in the agent install folder: $ORVANE_HOME/AGX/<file>, or
// the suite home ORVANE_QUVO_HOME's AGX folder when ORVANE_HOME is unset.
#pragma once

#include <cstddef>
#include <string>

namespace juq {

inline constexpr size_t kForwardNameBytes = 512;

// False when neither home is set, or when the name would not fit `limit`
// bytes with its terminator.
bool BuildInstallDir(std::string* out, const char* file, size_t limit);
// Why BuildInstallDir failed, in words: no home set, or a name too long.
std::string InstallDirTrouble(const char* file, size_t limit);
// The folder itself (no limit beyond the forwarding file's).
bool InstallFolder(std::string* out);
// The folder a file name lies in: "." for a name without a folder, "/" for
// one right under the root.
std::string FolderOf(const std::string& path);
// Creates the folder with mode 0700 when it is missing; false (with the
// reason) when it cannot, or when it is not the caller's own of that mode.
bool MakeOwnFolder(const std::string& folder, std::string* why);

}  // namespace juq
