// Builders of wire messages for the record tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "wub_translate.h"

namespace wub_test {

inline WUB_Hdr requestHeader(uint16_t kind = WUB_MSG_REQUEST) {
  WUB_Hdr hdr{};
  hdr.version = WUB_MSG_VERSION;
  hdr.msgType = kind;
  hdr.drep = WUB_LocalDrep;
  hdr.requestTimestamp = 1700000000;
  std::memcpy(hdr.requestTID, "TID-0123456789abcdefghij", 24);
  std::strcpy(hdr.requestorBE, "SENDER_BE");
  hdr.requestFlags = 0x80000000;
  hdr.fileCount = 1;
  hdr.fileNumber = 0;
  hdr.expiry = 3600;
  std::strcpy(hdr.sourceBE, "SENDER_BE");
  std::strcpy(hdr.targetBE, "RECEIVER_BE");
  std::strcpy(hdr.sourceFilename, "data[1].txt");
  std::strcpy(hdr.targetPath, "in/box");
  return hdr;
}

// The bytes from offset on, as a peer with EBCDIC text sends them.
inline void toEbcdic(std::vector<uint8_t>& bytes, size_t from, size_t length) {
  for (size_t i = from; i < from + length; ++i) bytes[i] = WUB_AsciiToEbcdic(bytes[i]);
}

// width bytes of a record from offset, as text.
inline std::string at(const std::vector<uint8_t>& bytes, size_t offset, size_t width) {
  return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, width);
}

inline const uint8_t kEbcdicDrep[4] = {0x01, 0x00, 0x00, 0x01};

}  // namespace wub_test
