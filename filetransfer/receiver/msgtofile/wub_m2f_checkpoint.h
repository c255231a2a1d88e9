// The message-to-file server's checkpoint (recovery record type 4): its
// working state, stored after every message as 1,652 bytes written and read
// field by field. The reader refuses a short record and a text without its
// NUL inside its field; a record of another version is reported to the
// caller, which ignores it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wub_status.h"

inline constexpr uint32_t WUB_M2F_CHECKPOINT_TYPE = 4;
inline constexpr size_t WUB_M2F_CHECKPOINT_SIZE = 1652;

// Working flags of the message-to-file server.
inline constexpr uint32_t WUB_M2F_REQUEST = 0x40000000;
inline constexpr uint32_t WUB_M2F_RESPONDED = 0x10000000;
inline constexpr uint32_t WUB_M2F_APPEND_RESTART = 0x08000000;
inline constexpr uint32_t WUB_M2F_VERIFY_RESTART = 0x04000000;
inline constexpr uint32_t WUB_M2F_FINISHED = 0x02000000;

struct WUB_M2FCheckpoint {
  uint32_t version = 103;
  uint32_t recordType = WUB_M2F_CHECKPOINT_TYPE;
  uint32_t recordLength = WUB_M2F_CHECKPOINT_SIZE;
  uint32_t filenameCounter = 0;
  uint32_t serverFlags = 0;
  char targetFilename[261] = {};
  char constructedFilename[261] = {};
  char targetPath[1025] = {};
  uint32_t fileSize = 0;
  uint32_t timestamp = 0;
  uint8_t currentDatagramTID[24] = {};
  uint32_t currentMessageDataLength = 0;
  uint32_t currentMessageCount = 0;
  uint32_t totalMessageCount = 0;
  uint32_t totalDataBytesWritten = 0;
  uint32_t fileSystem = 0;
};

// out must hold WUB_M2F_CHECKPOINT_SIZE bytes.
void WUB_EncodeM2FCheckpoint(const WUB_M2FCheckpoint& record, uint8_t* out);
// WUB_InvalidMsgFormat (21) for fewer bytes than the record, a length field
// other than the record's size or a text without its NUL. The version is
// not checked here.
WUB_Status WUB_DecodeM2FCheckpoint(const uint8_t* data, size_t length, WUB_M2FCheckpoint* record);
// The trace of the record's fields ("Message-to-File Checkpoint Data:").
void WUB_TraceM2FCheckpoint(const WUB_M2FCheckpoint& record);
