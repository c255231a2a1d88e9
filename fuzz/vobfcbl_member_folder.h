// The copybook harnesses' folder: it holds the member "M" that the inputs
// may copy and the REPLACING temporary files (TMPDIR points at it); it is
// removed when the process ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

inline const std::string& vobfcbl_member_folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/vobfcbl_fuzz_XXXXXX";
    const char* made = mkdtemp(pattern);
    std::string path = made ? made : "";
    if (!path.empty()) {
      setenv("TMPDIR", path.c_str(), 1);
      static std::string removed;
      removed = path;
      std::atexit([] {
        unlink((removed + "/M").c_str());
        rmdir(removed.c_str());
      });
    }
    return path;
  }();
  return folder;
}
