// The extended file descriptor (OS/390 allocation values) of a peer's request.
#include "wub_record_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return wub_fuzz::run<WUB_ExtendedFileDescriptor, WUB_EXTENDED_FILE_DESCRIPTOR_SIZE>(
      data, size, &WUB_Translate::translateInputExtendedFileDescriptorMsg,
      &WUB_Translate::translateOutputExtendedFileDescriptorMsg);
}
