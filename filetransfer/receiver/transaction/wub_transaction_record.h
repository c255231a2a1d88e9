// The transactional server's stored record (recovery record type 6): its
// internal form and its 1,948 stored bytes, written and read field by field.
// A stored record comes back from the work queue after a restart, so the
// reader refuses whatever does not fit: a wrong type or length, a text
// without its NUL inside its field, a count below zero or posted above the
// file count.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wub_status.h"

struct WUB_Hdr;

inline constexpr uint32_t WUB_TRANSACTION_RECORD_TYPE = 6;
inline constexpr size_t WUB_TRANSACTION_RECORD_SIZE = 1948;
// The header's requestFlags bit that makes a set of files all or none.
inline constexpr uint32_t WUB_TRANSACTIONAL_MODE = 0x80000000;
// No header bit: the stored record's mark that the sender's notice ended
// the set, its deletions answered, before its notification could go. A
// record written without it restores as before.
inline constexpr uint32_t WUB_SET_GIVEN_UP = 0x00000001;
// Tries of a set's results notification, the one at its end and one after
// each restart, before the set's records end without it.
inline constexpr uint16_t WUB_NOTIFY_ATTEMPTS = 3;
// Longest text a 256-byte name slot holds.
inline constexpr size_t WUB_TRANSACTION_NAME_MAX = 255;

struct WUB_TransactionRecord {
  uint32_t version = 0;
  int16_t filesPosted = 0;
  uint32_t expiryInterval = 0;
  int64_t expireTime = 0;
  uint32_t flags = 0;
  uint8_t transactionTID[24] = {};
  // trans: who sent the set of files, the transaction's identity.
  char transBusinessService[129] = {};
  uint8_t transTID[24] = {};
  char sourceFilename[256] = {};
  char sourcePath[256] = {};
  char sourceBE[256] = {};
  char targetFilename[256] = {};
  char targetPath[256] = {};
  char targetBE[256] = {};
  char receiverNotifyBE[129] = {};
  char messageId[66] = {};
  int16_t fileCount = 0;
  // Results notifications of the set that could not go; 0 in a record
  // written before the count was kept there.
  uint16_t notifyAttempts = 0;
};

// out must hold WUB_TRANSACTION_RECORD_SIZE bytes; the version written is
// the record's.
void WUB_EncodeTransactionRecord(const WUB_TransactionRecord& record, uint8_t* out);
// WUB_InvalidMsgFormat (21) for bytes that are not a whole, sound record.
WUB_Status WUB_DecodeTransactionRecord(const uint8_t* data, size_t length,
                                       WUB_TransactionRecord* record);

// Fills trans, the six name slots, receiverNotifyBE, the message id (the
// sender's transaction id as text), file count, expiry and flags from a
// header. WUB_InvalidMsgFormat (21) for a file count over 32,767;
// WUB_InvalidPath (76) names the first text that is longer than
// its slot, in *tooLong when given.
WUB_Status WUB_FillTransactionRecord(const WUB_Hdr& hdr, WUB_TransactionRecord* record,
                                     const char** tooLong = nullptr);

// Two transactions are the same when the first 128 bytes of the business
// service and the whole 24-byte TID agree.
bool WUB_SameTrans(const char* businessService1, const uint8_t* tid1, const char* businessService2,
                   const uint8_t* tid2);
