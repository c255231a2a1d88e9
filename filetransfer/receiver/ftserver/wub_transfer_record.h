// The receiver's persistent state: one file of a transfer, stored as a
// recovery record of 3,976 bytes in host byte order and read back after a
// restart. The stored form is written and read field by field; a record
// whose header or texts do not fit is refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wub_file.h"
#include "wub_records.h"
#include "wub_status.h"

inline constexpr uint32_t WUB_TRANSFER_RECORD_VERSION = 103;
inline constexpr uint32_t WUB_TRANSFER_RECORD_TYPE = 3;
inline constexpr uint32_t WUB_TRANSFER_RECORD_SIZE = 3976;

// serverFlags.
inline constexpr uint32_t WUB_SRV_ALL_DATAGRAMS = 0x80000000;
inline constexpr uint32_t WUB_SRV_REQUEST_RECEIVED = 0x40000000;
inline constexpr uint32_t WUB_SRV_COMPLETED = 0x10000000;
inline constexpr uint32_t WUB_SRV_RESTARTED = 0x08000000;
inline constexpr uint32_t WUB_SRV_FILE_EXISTED = 0x01000000;
inline constexpr uint32_t WUB_SRV_ALLOC_PARMS = 0x00800000;
inline constexpr uint32_t WUB_SRV_DATASET_NOT_EMPTY = 0x00100000;
// The output is whole and closed and its rename into place has begun: a
// restart finds it under its temporary name or already under the target.
inline constexpr uint32_t WUB_SRV_PLACING = 0x00000001;
// A whole file of a transactional set whose completion waits for the set's
// end: it is answered with the set's outcome, never as a success before.
inline constexpr uint32_t WUB_SRV_ANSWER_DEFERRED = 0x00000002;

// File descriptor flags the receiver reads.
inline constexpr uint32_t WUB_FD_RESTART = 0x80000000;
inline constexpr uint32_t WUB_FD_APPEND = 0x00800000;
inline constexpr uint32_t WUB_FD_CREATE_PATH = 0x00400000;
inline constexpr uint32_t WUB_FD_LOAD_BALANCE = 0x00004000;
inline constexpr uint32_t WUB_FD_DELETE = 0x00002000;
inline constexpr uint32_t WUB_FD_NO_VSAM_RESEND = 0x00000200;
inline constexpr uint32_t WUB_EFD_VARIABLE_BLOCK = 0x80000000;

struct WUB_FileSpecs {
  uint32_t fileSystem;
  uint32_t maxRecordLength;
  uint32_t keyOffset;
  uint32_t keyLength;
  uint8_t reserved[16];
};

struct WUB_TransactionKey {
  char businessService[129];
  uint8_t tid[24];
};

struct WUB_TransferRecord {
  uint32_t version;
  uint32_t recordType;
  uint32_t recordLength;
  // The file's datagram count once a datagram announced it, kept in the
  // record's reserved word so that a restarted receiver knows it too.
  uint32_t totalDatagrams;
  WUB_FileDescriptor fileDescriptor;  // sourcePassword is never stored
  WUB_ExtendedFileDescriptor extendedFileDescriptor;
  WUBFILESTATS fileStats;
  uint8_t requestTID[24];
  WUB_TransactionKey trans;
  uint8_t datagramStorageTID[24];
  uint8_t datagramTID[24];
  uint8_t clientTID[24];
  uint32_t requestTimestamp;
  int32_t transferStatus;
  uint32_t totalDataMessagesReceived;
  uint32_t totalDataBytesReceived;
  uint32_t totalDataBytesWritten;
  uint32_t totalInputBytesProcessed;
  uint32_t eofPosition;
  uint32_t lastCompletedMsgNumber;
  uint32_t serverFlags;
  int16_t transactionIndex;
  int16_t restartRecordIndex;
  WUB_FileSpecs fileSpecs;
  uint32_t codepage;
  WUB_ExtendedParameters extendedParameters;
  WUB_VSAMAllocParms vsamAllocParms;
};

// Writes the record's stored form into out (WUB_TRANSFER_RECORD_SIZE bytes).
void WUB_EncodeTransferRecord(const WUB_TransferRecord& record, uint8_t* out);
// Reads a stored form of size bytes; WUB_InvalidMsgFormat when it is not a
// transfer record of exactly the stored size, or a text lacks its NUL.
WUB_Status WUB_DecodeTransferRecord(const uint8_t* data, size_t size, WUB_TransferRecord* record);
