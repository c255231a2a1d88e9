// The agent's restart file "HOZRST" as another writer may have left it:
// the input is parsed as the file's bytes, then written to a file that a
// new element list reads at its start. Every record, name and text must be
// taken whole or refused.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "hozbase/kernel_names.h"
#include "hozmodel/restart_file.h"
#include "hozmodel/stat_be_list.h"

namespace {

void removeFolder();

const std::string& folder() {
  // Never destroyed: the removal at exit still reads it.
  static const std::string& made = *new std::string([] {
    setenv("HOZINSTANCE", ("F" + std::to_string(getpid()) + "R").c_str(), 1);
    hoz::PlatformInitialize("hozfuzz", 1);
    char name[] = "/tmp/hozrst-fuzzXXXXXX";
    const char* dir = mkdtemp(name);
    if (dir) std::atexit(removeFolder);
    return std::string(dir ? dir : "/tmp");
  }());
  return made;
}

// The run's folder goes with the process (the file in it is removed after
// each input).
void removeFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const hoz::RestartRead read = hoz::ParseRestartFile(data, size);
  if (read.records.size() > hoz::kMaxRestartRecords) std::abort();
  for (const hoz::ILSFile& record : read.records)
    if (!std::memchr(record.Name, 0, sizeof record.Name)) std::abort();
  const std::string path = folder() + "/HOZRST";
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    hoz::StatBEList list(folder());
  }
  std::remove(path.c_str());
  return 0;
}
