// The datagram's data descriptor and its data records.
#include <cstring>

#include "wub_trace.h"
#include "wub_translate.h"
#include "wub_wire_fields.h"

RAS1_DEFINE_UNIT("wub");

WUB_Status WUB_Translate::translateInputDataMsg(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                                WUB_DataDescriptor* dd) {
  RAS1_DEFINE_FUNCTION(trace);
  std::memset(dd, 0, sizeof *dd);
  if (msg == nullptr || size < WUB_DATA_DESCRIPTOR_SIZE) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  WUB_ConvertIfNeeded(hdr->drep, msg, WUB_DATA_DESCRIPTOR_SIZE);
  WUB_WireReader in(msg, WUB_DATA_DESCRIPTOR_SIZE);
  dd->sequence = in.number32(0);
  dd->recordCount = in.number16(10);
  dd->dataOffset = in.number16(15);
  dd->totalBytes = in.number32(20);
  dd->totalDatagrams = in.number32(30);
  return WUB_TraceExit(&trace, __LINE__, in.ok() ? WUB_Success : WUB_InvalidMsgFormat);
}

WUB_Status WUB_Translate::translateOutputDataMsg(const WUB_DataDescriptor* dd, uint8_t* msg) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_WireWriter out(msg, WUB_DATA_DESCRIPTOR_SIZE);
  out.number(0, 10, dd->sequence);
  out.number(10, 5, dd->recordCount);
  out.number(15, 5, dd->dataOffset);
  out.number(20, 10, dd->totalBytes);
  out.number(30, 10, dd->totalDatagrams);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_Translate::translateInputDataRecordMsg(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                                      WUB_DataRecord* dr) {
  RAS1_DEFINE_FUNCTION(trace);
  std::memset(dr, 0, sizeof *dr);
  if (msg == nullptr || size < WUB_DATA_RECORD_SIZE) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  WUB_ConvertIfNeeded(hdr->drep, msg, WUB_DATA_RECORD_SIZE);
  WUB_WireReader in(msg, WUB_DATA_RECORD_SIZE);
  dr->recordLength = in.number32(0);
  dr->fileOffset = in.number32(10);
  dr->dataLength = in.number32(20);
  dr->originalLength = in.number32(30);
  bool fits = in.ok() && dr->dataLength <= size - WUB_DATA_RECORD_SIZE &&
              (dr->recordLength == 0 || dr->recordLength == WUB_DATA_RECORD_SIZE + dr->dataLength);
  return WUB_TraceExit(&trace, __LINE__, fits ? WUB_Success : WUB_InvalidMsgFormat);
}

WUB_Status WUB_Translate::translateOutputDataRecordMsg(const WUB_Hdr*, const WUB_DataRecord* dr,
                                                       uint8_t* msg) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_WireWriter out(msg, WUB_DATA_RECORD_SIZE);
  out.number(0, 10, dr->recordLength);
  out.number(10, 10, dr->fileOffset);
  out.number(20, 10, dr->dataLength);
  out.number(30, 10, dr->originalLength);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_Translate::readDatagramRecords(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                              uint32_t maxOriginalLength, WUB_DataDescriptor* dd,
                                              std::vector<WUB_DataRecordView>* records) {
  RAS1_DEFINE_FUNCTION(trace);
  records->clear();
  if (msg == nullptr || size < WUB_DATA_DESCRIPTOR_OFFSET + WUB_DATA_DESCRIPTOR_SIZE) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  WUB_Status status = translateInputDataMsg(hdr, msg + WUB_DATA_DESCRIPTOR_OFFSET,
                                            size - WUB_DATA_DESCRIPTOR_OFFSET, dd);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  if (dd->dataOffset < WUB_DATA_DESCRIPTOR_OFFSET + WUB_DATA_DESCRIPTOR_SIZE ||
      dd->dataOffset > size) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  size_t at = dd->dataOffset;
  for (uint32_t i = 0; i < dd->recordCount; ++i) {
    WUB_DataRecordView view{};
    status = translateInputDataRecordMsg(hdr, msg + at, size - at, &view.record);
    if (status != WUB_Success) break;
    if (view.record.originalLength > maxOriginalLength) {
      status = WUB_InvalidMsgFormat;
      break;
    }
    view.data = msg + at + WUB_DATA_RECORD_SIZE;
    records->push_back(view);
    // A zero length leaves no way to the next record: the walk ends here.
    if (view.record.recordLength == 0) break;
    at += view.record.recordLength;
  }
  if (status != WUB_Success) records->clear();
  return WUB_TraceExit(&trace, __LINE__, status);
}
