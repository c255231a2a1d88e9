// A whole datagram message: header, descriptors and the walk over its data
// records. Every record taken must lie inside the message.
#include <cstdlib>
#include <vector>

#include "wub_translate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 17)) return 0;
  WUB_Translate translate;
  std::vector<uint8_t> message(data, data + size);
  uint8_t* msg = message.empty() ? nullptr : message.data();
  WUB_Hdr hdr;
  if (translate.translateInputMsgHdr(msg, size, &hdr, true) != WUB_Success) return 0;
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
