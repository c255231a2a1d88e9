// The sender's side of the wire for the receiver's tests: file requests and
// data datagrams of one transfer transaction, built with the wire writers,
// and the receiver's responses read back.
#pragma once

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "wub_compression.h"
#include "wub_records.h"
#include "wub_translate.h"

namespace wub_test {

struct Record {
  std::string data;
  bool compress = false;
};

class TransferMessages {
 public:
  // One transaction of fileCount files from "SENDER", with its own TID. A
  // TID longer than the wire's 24 bytes is refused: cut short, two
  // transfers of one test could share it.
  TransferMessages(const char* transactionTID, uint16_t fileCount) : fileCount_(fileCount) {
    const size_t length = std::strlen(transactionTID);
    if (length > sizeof tid_)
      throw std::length_error(std::string("a TID of ") + std::to_string(length) +
                              " bytes does not fit the wire's 24: " + transactionTID);
    std::memset(tid_, 0, sizeof tid_);
    std::memcpy(tid_, transactionTID, length);
  }

  WUB_FileDescriptor descriptor(const char* targetFilename, const char* targetPath = "",
                                uint32_t flags = 0) const {
    WUB_FileDescriptor fd{};
    fd.flags = flags;
    std::strcpy(fd.sourceBE, "SENDER");
    std::strcpy(fd.targetBE, "RECEIVER");
    std::snprintf(fd.sourceFilename, sizeof fd.sourceFilename, "%s", targetFilename);
    std::snprintf(fd.targetFilename, sizeof fd.targetFilename, "%s", targetFilename);
    std::snprintf(fd.targetPath, sizeof fd.targetPath, "%s", targetPath);
    fd.fileSpecHandle = 5;
    return fd;
  }

  // A file request (message type 1), or another type with the same body.
  std::string request(uint16_t fileNumber, const WUB_FileDescriptor& fd,
                      uint16_t type = WUB_MSG_REQUEST) {
    std::string message(WUB_MSG_HDR_SIZE + WUB_FILE_DESCRIPTOR_SIZE, '\0');
    writeHeader(type, fileNumber, message);
    writeDescriptors(fd, message, WUB_FILE_DESCRIPTOR_OFFSET + WUB_FILE_DESCRIPTOR_SIZE);
    return message;
  }

  // Datagram n of a file; total 0 leaves the count unannounced. The last
  // one carries the file's byte count.
  std::string datagram(uint16_t fileNumber, const WUB_FileDescriptor& fd, uint32_t n,
                       uint32_t total, const std::vector<Record>& records,
                       uint32_t totalBytes = 0) {
    const size_t dataOffset = WUB_DATA_DESCRIPTOR_OFFSET + WUB_DATA_DESCRIPTOR_SIZE;
    std::string message(dataOffset, '\0');
    writeHeader(WUB_MSG_DATAGRAM, fileNumber, message);
    writeDescriptors(fd, message, dataOffset);
    WUB_DataDescriptor dd{};
    dd.sequence = n;
    dd.recordCount = static_cast<uint16_t>(records.size());
    dd.dataOffset = static_cast<uint16_t>(message.size());
    dd.totalDatagrams = total;
    dd.totalBytes = totalBytes;
    translate_.translateOutputDataMsg(&dd, bytes(message) + WUB_DATA_DESCRIPTOR_OFFSET);
    for (const Record& r : records) {
      std::string data = r.data;
      WUB_DataRecord dr{};
      dr.dataLength = static_cast<uint32_t>(data.size());
      if (r.compress) {
        WUB_Compression compression(1024000);
        std::vector<uint8_t> buffer(data.begin(), data.end());
        uint32_t compressed = 0;
        compression.compressBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()),
                                   &compressed);
        if (compressed < data.size()) {
          dr.originalLength = static_cast<uint32_t>(data.size());
          dr.dataLength = compressed;
          data.assign(reinterpret_cast<const char*>(buffer.data()), compressed);
        }
      }
      dr.recordLength = static_cast<uint32_t>(WUB_DATA_RECORD_SIZE + data.size());
      std::string head(WUB_DATA_RECORD_SIZE, '\0');
      translate_.translateOutputDataRecordMsg(nullptr, &dr, bytes(head));
      message += head + data;
    }
    return message;
  }

  // A response as the sender reads it; false when it does not read.
  bool readResponse(const std::string& message, WUB_Hdr* hdr, WUB_ReceiveResponse* response) {
    std::vector<uint8_t> copy(message.begin(), message.end());
    if (translate_.translateInputMsgHdr(copy.data(), copy.size(), hdr, true) != WUB_Success) {
      return false;
    }
    if (translate_.translateInputReceiveResponseMsg(hdr, copy.data(), copy.size(), response) !=
        WUB_Success) {
      return false;
    }
    response->header = *hdr;
    return true;
  }

  const uint8_t* tid() const { return tid_; }
  uint32_t timestamp = 4242;
  uint32_t requestFlags = 0;
  // The request's source file name, as its header carries it (a pattern
  // for a set of files).
  std::string requestedFilename;
  // When set, requests and datagrams carry the extended file descriptor and
  // these extended parameters.
  std::optional<WUB_ExtendedParameters> extendedParameters;

 private:
  // The file descriptor, and the extensions when they are sent, which
  // follow at extensionsAt.
  void writeDescriptors(WUB_FileDescriptor fd, std::string& message, size_t extensionsAt) {
    if (extendedParameters) fd.flags |= WUB_FD_EXTENDED;
    translate_.translateOutputFileDescriptorMsg(&fd, bytes(message) + WUB_FILE_DESCRIPTOR_OFFSET);
    if (!extendedParameters) return;
    message.resize(extensionsAt + WUB_EXTENDED_FILE_DESCRIPTOR_SIZE + WUB_EXTENDED_PARAMETERS_SIZE,
                   '\0');
    WUB_ExtendedFileDescriptor efd{};
    efd.flags = WUB_EFD_EXTENDED_PARMS;
    translate_.translateOutputExtendedFileDescriptorMsg(&efd, bytes(message) + extensionsAt);
    translate_.translateOutputExtendedParametersMsg(
        &*extendedParameters, bytes(message) + extensionsAt + WUB_EXTENDED_FILE_DESCRIPTOR_SIZE);
  }
  static uint8_t* bytes(std::string& s) { return reinterpret_cast<uint8_t*>(s.data()); }
  void writeHeader(uint16_t type, uint16_t fileNumber, std::string& message) {
    WUB_Hdr hdr{};
    hdr.version = WUB_MSG_VERSION;
    hdr.msgType = type;
    hdr.drep = WUB_LocalDrep;
    hdr.requestTimestamp = timestamp;
    char client[32];
    std::snprintf(client, sizeof client, "CLIENT%018u", fileNumber);
    std::memcpy(hdr.requestTID, client, sizeof hdr.requestTID);
    std::strcpy(hdr.requestorBE, "SENDER");
    std::memcpy(hdr.requestorTID, tid_, sizeof tid_);
    hdr.requestFlags = requestFlags;
    hdr.fileCount = fileCount_;
    hdr.fileNumber = fileNumber;
    std::strcpy(hdr.sourceBE, "SENDER");
    std::strcpy(hdr.targetBE, "RECEIVER");
    std::snprintf(hdr.sourceFilename, sizeof hdr.sourceFilename, "%s", requestedFilename.c_str());
    translate_.translateOutputMsgHdr(&hdr, bytes(message));
  }

  WUB_Translate translate_;
  uint8_t tid_[24];
  uint16_t fileCount_;
};

}  // namespace wub_test
