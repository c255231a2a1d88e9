// Wire messages a sender sends to the receiving connector, built through the
// record translators: a file's request, its data datagrams, the error
// notice and the load-balance probe.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "wub_translate.h"

namespace wub_test {

struct TransferFile {
  std::string targetFilename;
  std::string targetPath;
  uint32_t descriptorFlags = 0;
};

class TransferMessages {
 public:
  // One transfer transaction of count files from the sender's service.
  TransferMessages(const char* transactionTID, uint16_t count, uint32_t requestFlags)
      : count_(count), requestFlags_(requestFlags) {
    std::memcpy(transactionTID_, transactionTID, 24);
  }

  WUB_Hdr header(uint16_t kind, uint16_t fileNumber) const {
    WUB_Hdr hdr{};
    hdr.version = WUB_MSG_VERSION;
    hdr.msgType = kind;
    hdr.drep = WUB_LocalDrep;
    hdr.requestTimestamp = 1767015000;
    std::memcpy(hdr.requestTID, "REQ-TID-0000000000000001", 24);
    std::strcpy(hdr.requestorBE, "SENDER_BE");
    std::memcpy(hdr.requestorTID, transactionTID_, 24);
    hdr.requestFlags = requestFlags_;
    hdr.fileCount = count_;
    hdr.fileNumber = fileNumber;
    hdr.expiry = expiry;
    std::strcpy(hdr.sourceBE, "SENDER_BE");
    std::strcpy(hdr.targetBE, "RECEIVER_BE");
    std::strcpy(hdr.sourceFilename, "*.dat");
    return hdr;
  }

  std::vector<uint8_t> request(uint16_t fileNumber, const TransferFile& file) const {
    std::vector<uint8_t> message(WUB_MSG_HDR_SIZE + WUB_FILE_DESCRIPTOR_SIZE);
    writeHead(message, WUB_MSG_REQUEST, fileNumber, file);
    return message;
  }

  // Datagram number of total (0: not the last) carrying the records.
  std::vector<uint8_t> datagram(uint16_t fileNumber, const TransferFile& file, uint32_t number,
                                uint32_t total, const std::vector<std::string>& records) const {
    const size_t dataOffset = WUB_DATA_DESCRIPTOR_OFFSET + WUB_DATA_DESCRIPTOR_SIZE;
    size_t size = dataOffset;
    for (const std::string& r : records) size += WUB_DATA_RECORD_SIZE + r.size();
    std::vector<uint8_t> message(size);
    writeHead(message, WUB_MSG_DATAGRAM, fileNumber, file);
    WUB_Translate t;
    WUB_DataDescriptor dd{};
    dd.sequence = number;
    dd.recordCount = static_cast<uint16_t>(records.size());
    dd.dataOffset = static_cast<uint16_t>(dataOffset);
    dd.totalDatagrams = total;
    t.translateOutputDataMsg(&dd, message.data() + WUB_DATA_DESCRIPTOR_OFFSET);
    size_t at = dataOffset;
    for (const std::string& r : records) {
      WUB_DataRecord dr{};
      dr.recordLength = static_cast<uint32_t>(WUB_DATA_RECORD_SIZE + r.size());
      dr.dataLength = static_cast<uint32_t>(r.size());
      WUB_Hdr hdr = header(WUB_MSG_DATAGRAM, fileNumber);
      t.translateOutputDataRecordMsg(&hdr, &dr, message.data() + at);
      std::memcpy(message.data() + at + WUB_DATA_RECORD_SIZE, r.data(), r.size());
      at += dr.recordLength;
    }
    return message;
  }

  // The sender's error notice for the whole transaction.
  std::vector<uint8_t> errorNotice() const {
    std::vector<uint8_t> message(WUB_MSG_HDR_SIZE + WUB_FILE_DESCRIPTOR_SIZE);
    writeHead(message, WUB_MSG_ERROR_DELETE, 0, TransferFile{});
    return message;
  }

  std::vector<uint8_t> loadBalanceProbe() const {
    std::vector<uint8_t> message(WUB_MSG_HDR_SIZE + WUB_FILE_DESCRIPTOR_SIZE);
    writeHead(message, WUB_MSG_LOAD_BALANCE_REQUEST, 0, TransferFile{"", "", 0x00004000});
    return message;
  }

  uint32_t expiry = 3600;

 private:
  void writeHead(std::vector<uint8_t>& message, uint16_t kind, uint16_t fileNumber,
                 const TransferFile& file) const {
    WUB_Translate t;
    WUB_Hdr hdr = header(kind, fileNumber);
    std::snprintf(hdr.targetFilename, sizeof hdr.targetFilename, "%s", file.targetFilename.c_str());
    std::snprintf(hdr.targetPath, sizeof hdr.targetPath, "%s", file.targetPath.c_str());
    t.translateOutputMsgHdr(&hdr, message.data());
    WUB_FileDescriptor fd{};
    fd.flags = file.descriptorFlags;
    std::strcpy(fd.sourceBE, "SENDER_BE");
    std::strcpy(fd.targetBE, "RECEIVER_BE");
    std::snprintf(fd.sourceFilename, sizeof fd.sourceFilename, "%s", file.targetFilename.c_str());
    std::snprintf(fd.targetFilename, sizeof fd.targetFilename, "%s", file.targetFilename.c_str());
    std::snprintf(fd.targetPath, sizeof fd.targetPath, "%s", file.targetPath.c_str());
    t.translateOutputFileDescriptorMsg(&fd, message.data() + WUB_FILE_DESCRIPTOR_OFFSET);
  }

  uint8_t transactionTID_[24];
  uint16_t count_;
  uint32_t requestFlags_;
};

}  // namespace wub_test
