// The file descriptor of a peer's request or datagram.
#include "wub_record_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return wub_fuzz::run<WUB_FileDescriptor, WUB_FILE_DESCRIPTOR_SIZE>(
      data, size, &WUB_Translate::translateInputFileDescriptorMsg,
      &WUB_Translate::translateOutputFileDescriptorMsg);
}
