// The console client's arguments read from standard input, then parsed,
// checked and made into a request, on arbitrary text: the buffers' bounds
// hold and every result is a status the client knows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "wub_file_transfer_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "r");
  std::FILE* out = std::fopen("/dev/null", "w");
  if (in == nullptr || out == nullptr) std::abort();
  char program[] = "wubxfer";
  char marker[] = "STDIN";
  char* arguments[] = {program, marker, nullptr};
  int argc = 2;
  char** argv = arguments;
  {
    WUB_FileTransferDriver driver(out, in);
    WUB_Status status = driver.convertStdinParms(&argc, &argv);
    if (status == WUB_Success) status = driver.parseCommandLineParms(argc, argv);
    if (status == WUB_Success) status = driver.validateParms();
    // A save file would be written where the harness runs.
    if (status == WUB_Success && driver.options().xmlSaveFile == nullptr)
      status = driver.constructMessage();
    if (status < 0 || status > WUB_UNKNOWN_RETURN_CODE) std::abort();
    if (driver.message().size() >= WUB_MESSAGE_BUFFER_SIZE) std::abort();
    if (argc < 1 || argc > static_cast<int>(WUB_STDIN_MAX_TOKENS) + 1) std::abort();
  }
  std::fclose(in);
  std::fclose(out);
  return 0;
}
