// A failure-trace dump file read back: the summary, the raw header and a
// few records, the last one past any dump's end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pylxtra/pyl_ffdc_reader.h"

namespace {

// One file of this process, rewritten for every input and removed at exit.
struct DumpFile {
  DumpFile() {
    path = std::string(P_tmpdir) + "/pyl_ffdc_fuzz_XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) std::abort();
    close(fd);
  }
  ~DumpFile() { unlink(path.c_str()); }
  std::string path;
};

const std::string& dumpPath() {
  static const DumpFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* out = std::fopen(dumpPath().c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  uint8_t header[PYLFFDC_HEADER_SIZE];
  pylFFDCReadSummary(dumpPath().c_str(), header);
  FILE* in = nullptr;
  if (pylFFDCOpen(dumpPath().c_str(), &in) != PYLFFDC_OK) return 0;
  pylFFDCReadHdr(in, header, 1);
  uint8_t record[PYLFFDC_RECORD_SIZE];
  for (uint32_t number : {0u, 1u, 7u, 0xFFFFFFFFu}) pylFFDCReadRecord(in, number, record);
  pylFFDCClose(in);
  return 0;
}
