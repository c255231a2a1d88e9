// The export-file reader on arbitrary files, read from a file as the import
// tool reads its -f file, into prepared entries without a directory. Refusals
// are expected; crashes, leaks, unbounded work and any file read through an
// entity are not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "vobmf/msg_format_module.h"
#include "vobtool/export_file.h"
#include "vobutil/error.h"

namespace {

// One file per process, rewritten for each input.
const std::string& inputPath() {
  static const std::string path = "/tmp/fuzz_vobtool_export_file." + std::to_string(getpid());
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (vobInitMsgFormatApi(), true);
  (void)installed;
  std::FILE* file = std::fopen(inputPath().c_str(), "wb");
  if (!file) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (written) {
    try {
      VobImportFile reader(nullptr);
      reader.read(inputPath());
    } catch (const VobError&) {
      // Refused input is the expected outcome.
    }
  }
  std::remove(inputPath().c_str());
  return 0;
}
