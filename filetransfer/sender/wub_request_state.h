// The request state block of a sender: what the recovery stores for a
// request under its inbound transaction (key 0) and what a restarted
// sender loads back. The stored record is the 2,108-byte block, numbers
// 32-bit little-endian and texts NUL-terminated in fixed fields, followed
// by the request text. The two passwords and the text are kept enciphered
// under the WUB_PASSWORDKEY key; without a key no password is stored and
// the text is stored with its passwords masked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wub_status.h"

inline constexpr size_t WUB_REQUEST_BLOCK_SIZE = 2108;
inline constexpr uint32_t WUB_REQUEST_RECORD_TYPE = 1;
// The longest request text a record carries (the command-line client's
// buffer); a longer stored length is refused.
inline constexpr size_t WUB_MAX_STORED_REQUEST = 1024 * 1024;

struct WUB_RequestState {
  uint32_t version = 0;
  uint32_t recordType = WUB_REQUEST_RECORD_TYPE;
  uint32_t recordLength = WUB_REQUEST_BLOCK_SIZE;
  uint64_t requestTimestamp = 0;  // bytes 12-19
  uint32_t textOffset = 0;
  uint32_t textLength = 0;
  uint32_t requestFlags = 0;
  uint32_t flags2 = 0;
  int64_t expiryTime = 0;  // 32-bit in the block
  uint32_t recordsProcessed = 0;
  // From here to the reserved bytes the layout mirrors the message header
  // from its TID on.
  uint8_t requestTID[24] = {};
  char businessService[129] = {};
  uint8_t requestorTID[24] = {};
  uint8_t reserved[3] = {};
  char sourceFilename[256] = {};
  char sourcePath[256] = {};
  char sourceBE[256] = {};
  char sourceUserid[65] = {};
  char sourcePassword[65] = {};
  char destinationFilename[256] = {};
  char destinationPath[256] = {};
  char destinationBE[256] = {};
  char destinationUserid[65] = {};
  char destinationPassword[65] = {};
  char messageID[80] = {};
};

// Offsets of the block's fields.
inline constexpr size_t WUB_RS_TIMESTAMP = 12;
inline constexpr size_t WUB_RS_TEXT_OFFSET = 20;
inline constexpr size_t WUB_RS_TEXT_LENGTH = 24;
inline constexpr size_t WUB_RS_FLAGS = 28;
inline constexpr size_t WUB_RS_FLAGS2 = 32;
inline constexpr size_t WUB_RS_EXPIRY = 36;
inline constexpr size_t WUB_RS_RECORDS = 48;
inline constexpr size_t WUB_RS_TID = 52;
inline constexpr size_t WUB_RS_SERVICE = 76;
inline constexpr size_t WUB_RS_REQUESTOR_TID = 205;
inline constexpr size_t WUB_RS_RESERVED = 229;
inline constexpr size_t WUB_RS_SOURCE_FILENAME = 232;
inline constexpr size_t WUB_RS_SOURCE_PATH = 488;
inline constexpr size_t WUB_RS_SOURCE_BE = 744;
inline constexpr size_t WUB_RS_SOURCE_USERID = 1000;
inline constexpr size_t WUB_RS_SOURCE_PASSWORD = 1065;
inline constexpr size_t WUB_RS_DEST_FILENAME = 1130;
inline constexpr size_t WUB_RS_DEST_PATH = 1386;
inline constexpr size_t WUB_RS_DEST_BE = 1642;
inline constexpr size_t WUB_RS_DEST_USERID = 1898;
inline constexpr size_t WUB_RS_DEST_PASSWORD = 1963;
inline constexpr size_t WUB_RS_MESSAGE_ID = 2028;

// The stored record: block, then the protected request text; recordLength
// and the text fields describe the whole.
std::vector<uint8_t> WUB_StoreRequestState(const WUB_RequestState& state, std::string_view text);
// Reads a stored record back. WUB_InvalidMsgFormat for a record shorter
// than the block, a length or text range outside it, a text field without
// its NUL or a text that does not decipher.
WUB_Status WUB_LoadRequestState(const uint8_t* record, size_t size, WUB_RequestState* state,
                                std::string* text);

// Copies text into a fixed field, cut to width - 1 bytes.
void WUB_CopyField(char* field, size_t width, const char* text);
