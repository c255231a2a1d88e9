#include "wub_transaction_record.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "wub_binary_fields.h"
#include "wub_records.h"

namespace {

// Offsets of the stored record.
constexpr size_t kVersion = 0, kType = 4, kLength = 8, kPosted = 16, kExpiry = 20, kExpireTime = 24,
                 kFlags = 32, kTID = 36, kTransBE = 60, kTransTID = 189, kSourceFilename = 213,
                 kSourcePath = 469, kSourceBE = 725, kTargetFilename = 981, kTargetPath = 1237,
                 kTargetBE = 1493, kNotifyBE = 1749, kMessageId = 1878, kFileCount = 1944,
                 kNotifyAttempts = 1946;
constexpr size_t kSlot = 256;

struct NameSlot {
  const char* from;
  size_t fromWidth;
  char* to;
};

}  // namespace

void WUB_EncodeTransactionRecord(const WUB_TransactionRecord& r, uint8_t* out) {
  WUB_BinaryWriter w(out, WUB_TRANSACTION_RECORD_SIZE);
  w.number<uint32_t>(kVersion, r.version);
  w.number<uint32_t>(kType, WUB_TRANSACTION_RECORD_TYPE);
  w.number<uint32_t>(kLength, WUB_TRANSACTION_RECORD_SIZE);
  w.number<int16_t>(kPosted, r.filesPosted);
  w.number<uint32_t>(kExpiry, r.expiryInterval);
  w.number<int64_t>(kExpireTime, r.expireTime);
  w.number<uint32_t>(kFlags, r.flags);
  w.raw(kTID, r.transactionTID, 24);
  w.text(kTransBE, sizeof r.transBusinessService, r.transBusinessService);
  w.raw(kTransTID, r.transTID, 24);
  w.text(kSourceFilename, kSlot, r.sourceFilename);
  w.text(kSourcePath, kSlot, r.sourcePath);
  w.text(kSourceBE, kSlot, r.sourceBE);
  w.text(kTargetFilename, kSlot, r.targetFilename);
  w.text(kTargetPath, kSlot, r.targetPath);
  w.text(kTargetBE, kSlot, r.targetBE);
  w.text(kNotifyBE, sizeof r.receiverNotifyBE, r.receiverNotifyBE);
  w.text(kMessageId, sizeof r.messageId, r.messageId);
  w.number<int16_t>(kFileCount, r.fileCount);
  w.number<uint16_t>(kNotifyAttempts, r.notifyAttempts);
}

WUB_Status WUB_DecodeTransactionRecord(const uint8_t* data, size_t length,
                                       WUB_TransactionRecord* r) {
  *r = WUB_TransactionRecord{};
  if (!data || length != WUB_TRANSACTION_RECORD_SIZE) return WUB_InvalidMsgFormat;
  WUB_BinaryReader in(data, length);
  r->version = in.number<uint32_t>(kVersion);
  if (in.number<uint32_t>(kType) != WUB_TRANSACTION_RECORD_TYPE ||
      in.number<uint32_t>(kLength) != WUB_TRANSACTION_RECORD_SIZE)
    return WUB_InvalidMsgFormat;
  r->filesPosted = in.number<int16_t>(kPosted);
  r->expiryInterval = in.number<uint32_t>(kExpiry);
  r->expireTime = in.number<int64_t>(kExpireTime);
  r->flags = in.number<uint32_t>(kFlags);
  in.raw(kTID, r->transactionTID, 24);
  in.text(kTransBE, sizeof r->transBusinessService, r->transBusinessService);
  in.raw(kTransTID, r->transTID, 24);
  in.text(kSourceFilename, kSlot, r->sourceFilename);
  in.text(kSourcePath, kSlot, r->sourcePath);
  in.text(kSourceBE, kSlot, r->sourceBE);
  in.text(kTargetFilename, kSlot, r->targetFilename);
  in.text(kTargetPath, kSlot, r->targetPath);
  in.text(kTargetBE, kSlot, r->targetBE);
  in.text(kNotifyBE, sizeof r->receiverNotifyBE, r->receiverNotifyBE);
  in.text(kMessageId, sizeof r->messageId, r->messageId);
  r->fileCount = in.number<int16_t>(kFileCount);
  r->notifyAttempts = in.number<uint16_t>(kNotifyAttempts);
  if (!in.ok() || r->fileCount < 0 || r->filesPosted < 0 || r->filesPosted > r->fileCount) {
    *r = WUB_TransactionRecord{};
    return WUB_InvalidMsgFormat;
  }
  return WUB_Success;
}

WUB_Status WUB_FillTransactionRecord(const WUB_Hdr& hdr, WUB_TransactionRecord* r,
                                     const char** tooLong) {
  if (hdr.fileCount > INT16_MAX) return WUB_InvalidMsgFormat;
  const NameSlot slots[] = {
      {hdr.sourceBE, sizeof hdr.sourceBE, r->sourceBE},
      {hdr.targetBE, sizeof hdr.targetBE, r->targetBE},
      {hdr.sourceFilename, sizeof hdr.sourceFilename, r->sourceFilename},
      {hdr.targetFilename, sizeof hdr.targetFilename, r->targetFilename},
      {hdr.sourcePath, sizeof hdr.sourcePath, r->sourcePath},
      {hdr.targetPath, sizeof hdr.targetPath, r->targetPath},
  };
  for (const NameSlot& slot : slots) {
    const size_t length = strnlen(slot.from, slot.fromWidth);
    if (length > WUB_TRANSACTION_NAME_MAX) {
      if (tooLong) *tooLong = slot.from;
      return WUB_InvalidPath;
    }
    std::memcpy(slot.to, slot.from, length);
    slot.to[length] = 0;
  }
  std::memcpy(r->transBusinessService, hdr.requestorBE, sizeof r->transBusinessService);
  r->transBusinessService[sizeof r->transBusinessService - 1] = 0;
  std::memcpy(r->transTID, hdr.requestorTID, 24);
  std::memcpy(r->receiverNotifyBE, hdr.receiverNotifyBE, sizeof r->receiverNotifyBE);
  r->receiverNotifyBE[sizeof r->receiverNotifyBE - 1] = 0;
  // The sender's transaction id names the set of files in the results.
  size_t n = 0;
  for (size_t i = 0; i < 24 && hdr.requestorTID[i]; ++i) {
    const uint8_t c = hdr.requestorTID[i];
    n += std::snprintf(r->messageId + n, sizeof r->messageId - n,
                       c >= 0x21 && c < 0x7F ? "%c" : "%02X", c);
  }
  r->fileCount = static_cast<int16_t>(hdr.fileCount);
  r->filesPosted = 0;
  r->expiryInterval = hdr.expiry;
  r->expireTime = 0;
  r->flags = hdr.requestFlags & ~WUB_SET_GIVEN_UP;
  return WUB_Success;
}

bool WUB_SameTrans(const char* be1, const uint8_t* tid1, const char* be2, const uint8_t* tid2) {
  return std::strncmp(be1, be2, 128) == 0 && std::memcmp(tid1, tid2, 24) == 0;
}
