// What the receiver reads of a peer's message before it writes anything:
// the header, the file descriptor and the extensions it announces, the
// datagram's number, its data records and their expansion. The input is a
// whole message as the connector receives it; a stored transfer record of
// its exact size is decoded as well, and what decodes must encode back to
// the same bytes.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "wub_compression.h"
#include "wub_datagram_checks.h"
#include "wub_transfer_record.h"
#include "wub_translate.h"

namespace {

// Given alike to the record reader, the compression object and the expansion. At 1048576 it is
// eight times the largest input accepted below, 131072.
constexpr uint32_t kMaxDataMessageSize = 1u << 20;

// Walks the optional parts that follow the file descriptor. Each starts where the one before it
// ends, so "at" moves by a part's size only once that part has decoded, and the first refusal ends
// the walk.
void descriptorAndExtensions(WUB_Translate& translate, const WUB_Hdr& hdr, uint8_t* msg,
                             size_t size) {
  // Keeps the subtraction below from wrapping around and leaves at least one byte to decode.
  if (size <= WUB_FILE_DESCRIPTOR_OFFSET) return;
  WUB_FileDescriptor fd;
  if (translate.translateInputFileDescriptorMsg(&hdr, msg + WUB_FILE_DESCRIPTOR_OFFSET,
                                                size - WUB_FILE_DESCRIPTOR_OFFSET,
                                                &fd) != WUB_Success) {
    return;
  }
  size_t at = WUB_FILE_DESCRIPTOR_OFFSET + WUB_FILE_DESCRIPTOR_SIZE;
  // In a datagram the data descriptor sits between the file descriptor and the extensions, so it
  // is stepped over.
  if (hdr.msgType == WUB_MSG_DATAGRAM) at += WUB_DATA_DESCRIPTOR_SIZE;
  // With "at" beyond the end, size - at would wrap to a huge length. Equality goes on, with zero
  // bytes left.
  if (at > size || !(fd.flags & WUB_FD_EXTENDED)) return;
  WUB_ExtendedFileDescriptor efd;
  if (translate.translateInputExtendedFileDescriptorMsg(&hdr, msg + at, size - at, &efd) !=
      WUB_Success) {
    return;
  }
  at += WUB_EXTENDED_FILE_DESCRIPTOR_SIZE;
  if (efd.flags & WUB_EFD_EXTENDED_PARMS) {
    WUB_ExtendedParameters ep;
    if (translate.translateInputExtendedParametersMsg(&hdr, msg + at, size - at, &ep) !=
        WUB_Success) {
      return;
    }
    at += WUB_EXTENDED_PARAMETERS_SIZE;
  }
  // Comes after the extended parameters when both flags are set, and directly after the extended
  // descriptor when only this one is. As the last part, its status decides nothing further.
  if (efd.flags & WUB_EFD_VSAM_PARMS) {
    WUB_VSAMAllocParms vap;
    translate.translateInputVSAMParametersMsg(&hdr, msg + at, size - at, &vap);
  }
}

void datagramRecords(WUB_Translate& translate, const WUB_Hdr& hdr, uint8_t* msg, size_t size) {
  // The copy below takes a full descriptor, so all its bytes must be present.
  if (size < WUB_DATA_DESCRIPTOR_OFFSET + WUB_DATA_DESCRIPTOR_SIZE) return;
  // The receiver reads the descriptor from a copy, then the records in place.
  uint8_t copy[WUB_DATA_DESCRIPTOR_SIZE];
  std::memcpy(copy, msg + WUB_DATA_DESCRIPTOR_OFFSET, sizeof copy);
  WUB_DataDescriptor dd;
  if (translate.translateInputDataMsg(&hdr, copy, sizeof copy, &dd) != WUB_Success) return;
  if (WUB_CheckDatagramNumber(dd, 0) != WUB_Success) return;
  std::vector<WUB_DataRecordView> records;
  if (translate.readDatagramRecords(&hdr, msg, size, kMaxDataMessageSize, &dd, &records) !=
      WUB_Success) {
    return;
  }
  WUB_Compression compression(kMaxDataMessageSize);
  WUB_ExpansionBuffer buffer;
  for (const WUB_DataRecordView& view : records) {
    if (view.data < msg || view.data + view.record.dataLength > msg + size) std::abort();
    const uint8_t* out = nullptr;
    uint32_t length = 0;
    if (WUB_ExpandRecord(compression, view.record, view.data, kMaxDataMessageSize, buffer, &out,
                         &length) != WUB_Success) {
      // A record that does not expand is skipped, and the remaining ones are still tried.
      continue;
    }
    // The output may lie in the expansion buffer or in the message itself, but must fit wholly
    // within one of them. An empty output at the very end of either passes.
    const bool inBuffer = out >= buffer.data() && out + length <= buffer.data() + buffer.size();
    const bool inMessage = out >= msg && out + length <= msg + size;
    if (!inBuffer && !inMessage) std::abort();
  }
}

// Compares the first encoding with the second, not with the input, so input bytes that the encoder
// writes differently are no failure.
void storedRecord(const uint8_t* data, size_t size) {
  WUB_TransferRecord record;
  if (WUB_DecodeTransferRecord(data, size, &record) != WUB_Success) return;
  std::vector<uint8_t> again(WUB_TRANSFER_RECORD_SIZE);
  WUB_EncodeTransferRecord(record, again.data());
  WUB_TransferRecord reread;
  if (WUB_DecodeTransferRecord(again.data(), again.size(), &reread) != WUB_Success) std::abort();
  std::vector<uint8_t> third(WUB_TRANSFER_RECORD_SIZE);
  WUB_EncodeTransferRecord(reread, third.data());
  if (third != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 17)) return 0;
  // Runs on the raw input before the header is read, so a refused header does not keep it from
  // being tried.
  storedRecord(data, size);
  // The translate calls take a non-const pointer, so they work on a copy; its exact size lets a
  // memory checker see reads past the end.
  std::vector<uint8_t> message(data, data + size);
  WUB_Translate translate;
  WUB_Hdr hdr;
  if (translate.translateInputMsgHdr(message.empty() ? nullptr : message.data(), message.size(),
                                     &hdr, true) != WUB_Success) {
    return 0;
  }
  descriptorAndExtensions(translate, hdr, message.data(), message.size());
  if (hdr.msgType == WUB_MSG_DATAGRAM)
    datagramRecords(translate, hdr, message.data(), message.size());
  return 0;
}
