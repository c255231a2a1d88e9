// Internal forms of the file-transfer wire records and the sizes and
// offsets of their wire forms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wub_drep.h"

inline constexpr uint16_t WUB_MSG_VERSION = 104;

// Message kinds.
enum WUB_MsgType : uint16_t {
  WUB_MSG_REQUEST = 1,
  WUB_MSG_REQUEST_RESPONSE = 2,
  WUB_MSG_COMPLETION_RESPONSE = 3,
  WUB_MSG_LOAD_BALANCE_REQUEST = 4,
  WUB_MSG_LOAD_BALANCE_RESPONSE = 5,
  WUB_MSG_ROUTE_REQUEST = 6,
  WUB_MSG_ROUTE_RESPONSE = 7,
  WUB_MSG_DATAGRAM = 8,
  WUB_MSG_ERROR_DELETE = 10,
  WUB_MSG_DELETE_RESPONSE = 11,
};

// Wire sizes.
inline constexpr size_t WUB_MSG_HDR_SIZE = 3196;
inline constexpr size_t WUB_FILE_DESCRIPTOR_SIZE = 3150;
inline constexpr size_t WUB_EXTENDED_FILE_DESCRIPTOR_SIZE = 146;
inline constexpr size_t WUB_EXTENDED_PARAMETERS_SIZE = 1044;
inline constexpr size_t WUB_VSAM_PARMS_SIZE = 552;
inline constexpr size_t WUB_FILE_ELEMENT_SIZE = 1456;
inline constexpr size_t WUB_DATA_DESCRIPTOR_SIZE = 40;
inline constexpr size_t WUB_DATA_RECORD_SIZE = 40;
inline constexpr size_t WUB_RECEIVE_RESPONSE_SIZE = 5428;
inline constexpr size_t WUB_ROUTE_DATA_OFFSET = 3216;

// Offsets in a message.
inline constexpr size_t WUB_FILE_DESCRIPTOR_OFFSET = 3196;
inline constexpr size_t WUB_DATA_DESCRIPTOR_OFFSET = 6346;

// Flag bits that select the optional records.
inline constexpr uint32_t WUB_FD_EXTENDED = 0x400;
inline constexpr uint32_t WUB_FD_TEXT_MODE = 0x40000000;
inline constexpr uint32_t WUB_FD_RECORD_MODE = 0x100;
inline constexpr uint32_t WUB_EFD_EXTENDED_PARMS = 0x40000000;
inline constexpr uint32_t WUB_EFD_VSAM_PARMS = 0x10000000;
inline constexpr uint32_t WUB_EFD_VSAM_SOURCE = 0x80000000;
inline constexpr uint32_t WUB_EFD_VSAM_RRDS = 0x20000000;
// The extended parameters carry the source file's permission bits.
inline constexpr uint32_t WUB_EP_SOURCE_MODE = 0x00000001;
inline constexpr uint32_t WUB_RESPONSE_ERROR_INFO = 0x80000000;
inline constexpr uint32_t WUB_CANCELLED_DATAGRAMS = 0x0FFFFFFF;

struct WUB_Hdr {
  uint16_t version;
  uint16_t msgType;
  WUB_Drep drep;
  uint32_t requestTimestamp;
  uint8_t requestTID[24];
  char requestorBE[129];
  uint8_t requestorTID[24];
  uint32_t requestFlags;
  uint16_t fileCount;
  uint16_t fileNumber;
  uint32_t expiry;
  char receiverNotifyBE[129];
  char sourceBE[129];
  char targetBE[129];
  char sourceFilename[261];
  char targetFilename[261];
  char sourcePath[1025];
  char targetPath[1025];
};

struct WUB_FileDescriptor {
  uint32_t flags;
  uint32_t debugFlags;
  uint32_t fileSize;
  uint32_t blockSize;
  uint32_t reserved;
  uint32_t fileSpecHandle;
  char sourceBE[129];
  char targetBE[129];
  char sourceFilename[261];
  char targetFilename[261];
  char sourcePath[1025];
  char targetPath[1025];
  char sourceUserid[65];
  char targetUserid[65];
  char sourcePassword[65];
  char targetPassword[65];  // the transformed form, 65 raw bytes
};

struct WUB_OS390AllocParms {
  char allocRecordFormat[5];
  char allocDASDUnit[12];
  char allocDsOrg[9];
  char allocVolumeSerial[9];
  char allocSpaceUnit[12];
  char allocMgmtClass[9];
  char allocStorageClass[9];
  char allocDisp[6];
  char allocVsamType[6];
  uint32_t allocPrimary;
  uint32_t allocSecondary;
  uint32_t allocDirBlocks;
  uint16_t allocBlocksize;
  uint16_t allocLrecl;
};

struct WUB_ExtendedFileDescriptor {
  uint32_t flags;
  uint32_t codepage;
  char targetVolser[12];
  WUB_OS390AllocParms os390Parms;
};

struct WUB_ExtendedParameters {
  uint32_t flags;
  uint32_t checkpointInterval;
  // With WUB_EP_SOURCE_MODE: the source file's permission bits (0 to 0777),
  // which the target gets at most.
  uint32_t sourceMode;
};

// One section of the VSAM allocation parameters; index and data use a
// subset of the numbers.
struct WUB_VSAMFlags {
  uint8_t attr1, attr2, logparms, rlsbwo, rlsflags, spacoptn, vsamreus, vsamtype1, vsamtype2,
      xaciflag;
};

struct WUB_VSAMCluster {
  char name[45];
  char exceptionExit[9];
  char logStreamID[9];
  char expiry[9];
  char owner[9];
  uint8_t reservedArea[12];
  WUB_VSAMFlags flags;
  uint32_t bufferSpace, CISize, maxRecordSize, avgRecordSize, CIFreeSpace, CAFreeSpace, RKP,
      keyLength, primary, secondary;
};

struct WUB_VSAMData {
  char name[45];
  char exceptionExit[9];
  char owner[9];
  WUB_VSAMFlags flags;
  uint32_t bufferSpace, CIFreeSpace, CAFreeSpace, CISize, maxRecordSize, avgRecordSize, RKP,
      keyLength, primary, secondary;
};

struct WUB_VSAMIndex {
  char name[45];
  char exceptionExit[9];
  char owner[9];
  WUB_VSAMFlags flags;
  uint32_t CISize, maxRecordSize, primary, secondary;
};

struct WUB_VSAMAllocParms {
  WUB_VSAMCluster cluster;
  WUB_VSAMData data;
  WUB_VSAMIndex index;
};

struct WUB_FileElement {
  uint32_t number1, number2, number3;
  uint8_t reserved[10];
  char filename[261];
  char path[1025];
  char userid[65];
  char password[65];
};

struct WUB_DataDescriptor {
  uint32_t sequence;
  uint16_t recordCount;
  uint16_t dataOffset;
  uint32_t totalBytes;
  uint32_t totalDatagrams;
};

struct WUB_DataRecord {
  uint32_t recordLength;  // 40 + dataLength
  uint32_t fileOffset;
  uint32_t dataLength;
  uint32_t originalLength;  // 0: not compressed
};

// A data record found in a datagram: its fields and its data bytes, which
// stay inside the message.
struct WUB_DataRecordView {
  WUB_DataRecord record;
  const uint8_t* data;
};

struct WUB_ReceiveResponse {
  WUB_Hdr header;
  int32_t status;
  uint32_t flags;
  uint32_t restartPosition;
  uint32_t restartDatagram;
  uint32_t fileSpecHandle;
  char errorValue[1025];
  char targetBE[129];
  char errorInfo[1025];
};

struct WUB_RouteData {
  WUB_Hdr header;
  uint32_t routeFlags;
  uint32_t routeLength;
  const uint8_t* routeData;  // inside the message, not copied
};
