// A whole datagram message: header, descriptors and the walk over its data
// records. Every record taken must lie inside the message.
#include <cstdlib>
#include <vector>

#include "wub_record_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 17)) return 0;
  std::vector<uint8_t> message;
  WUB_Hdr hdr;
  if (!wub_fuzz::readMessage(data, size, message, hdr)) return 0;
  uint8_t* msg = message.data();
  WUB_Translate translate;
  WUB_DataDescriptor dd;
  std::vector<WUB_DataRecordView> records;
  if (translate.readDatagramRecords(&hdr, msg, size, 1u << 20, &dd, &records) != WUB_Success)
    return 0;
  if (records.size() > dd.recordCount) std::abort();
  for (const WUB_DataRecordView& view : records) {
    if (view.data < msg || view.data + view.record.dataLength > msg + size) std::abort();
  }
  return 0;
}
