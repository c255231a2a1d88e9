// The whole importer on arbitrary copybook text: the main parser with its
// declarations and name check, and, for a source without errors, the walk
// and the definition file (written to /dev/null). The text is also the
// member "M" of the copy-member search, so it may copy itself. Whatever the
// input, the run ends (fatal stops, conversion and repository errors are
// ordinary outcomes) and no REPLACING temporary file is left behind.
// The importer writes its messages to standard error; libFuzzer is asked to
// close it for the target (-close_fd_mask=2), which keeps its own report
// lines and the sanitizers' reports on a copy of the stream.
#include <dirent.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vobfcbl_member_folder.h"

#include "run/run_sequence.h"
#include "settings/conversion_log.h"
#include "support/copy_search.h"
#include "vobutil/error.h"

namespace {

const std::string& member_folder() { return vobfcbl_member_folder(); }

bool temporary_file_left() {
  DIR* dir = opendir(member_folder().c_str());
  if (!dir) return false;
  bool left = false;
  while (dirent* e = readdir(dir))
    left = left || std::strncmp(e->d_name, "vobfcbl_replacing_", 18) == 0;
  closedir(dir);
  return left;
}

void run_once(const std::string& path, bool free) {
  vobcbl::Begin_rFsearch(false);
  vobcbl::rAddDir(member_folder());
  vobcbl::rAddExtension("");
  vobcbl::rReadAllDirs();
  VobCblOptions::instance() = VobCblOptions{};
  VobCblOptions::instance().outputFile = "/dev/null";
  VobCblOptions::instance().restrictions = free;
  try {
    vobCblRun(path, free);
  } catch (const VobCblFatalStop&) {
  } catch (const VobCvtError&) {
  } catch (const VobError&) {
  }
  vobcbl::Close_rFsearch();
  if (temporary_file_left()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args;
  static char closeStderr[] = "-close_fd_mask=2";
  args.assign(*argv, *argv + *argc);
  for (char* arg : args)
    if (std::strncmp(arg, "-close_fd_mask=", 15) == 0) return 0;
  args.insert(args.begin() + 1, closeStderr);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vobCblInstallExitHook();
  if (member_folder().empty()) return 0;
  const int fd = memfd_create("copybook", 0);
  if (fd < 0) return 0;
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  if (std::FILE* member = std::fopen((member_folder() + "/M").c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, member);
    std::fclose(member);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  run_once(path, false);
  run_once(path, true);
  close(fd);
  return 0;
}
