// A file list element as a peer would send it.
#include "wub_record_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return wub_fuzz::run<WUB_FileElement, WUB_FILE_ELEMENT_SIZE>(
      data, size, &WUB_Translate::translateInputFileListElementMsg,
      &WUB_Translate::translateOutputFileListElementMsg);
}
