#include "wub_request_state.h"

#include <cstring>

#include "wub_logon.h"
#include "wub_xml.h"

namespace {

// The password transform enciphers at most this many bytes at a time.
constexpr size_t kChunk = WUB_PASSWORD_FIELD - 2;

void put32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t get32(const uint8_t* at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
  return value;
}

void putText(uint8_t* block, size_t offset, size_t width, const char* text) {
  size_t length = strnlen(text, width - 1);
  std::memcpy(block + offset, text, length);
}
bool getText(const uint8_t* block, size_t offset, size_t width, char* field) {
  if (std::memchr(block + offset, 0, width) == nullptr) return false;
  std::memcpy(field, block + offset, width);
  return true;
}

// A password field at rest: the transformed form, or nothing without a key.
void putPassword(uint8_t* block, size_t offset, const char* password, const char* key) {
  size_t count = 0;
  if (key == nullptr || *password == '\0') return;
  WUB_ScramblePassword(password, std::strlen(password), key, block + offset, &count);
}
bool getPassword(const uint8_t* block, size_t offset, const char* key, char* field) {
  const uint8_t* stored = block + offset;
  const void* end = std::memchr(stored, 0, WUB_PASSWORD_FIELD);
  if (end == nullptr) return false;
  size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - stored);
  std::memset(field, 0, WUB_PASSWORD_FIELD);
  if (length == 0 || key == nullptr) return true;
  size_t count = 0;
  char clear[WUB_PASSWORD_FIELD] = {};
  if (WUB_UnscramblePassword(stored, length, key, 0, clear, &count) != WUB_Success ||
      count >= WUB_PASSWORD_FIELD) {
    return false;
  }
  std::memcpy(field, clear, count);
  return true;
}

// The text in transformed chunks (marker and up to kChunk bytes each); the
// text holds no zero byte.
std::string encipherText(std::string_view text, const char* key) {
  std::string out;
  for (size_t at = 0; at < text.size(); at += kChunk) {
    size_t length = std::min(kChunk, text.size() - at);
    uint8_t chunk[WUB_PASSWORD_FIELD];
    size_t count = 0;
    WUB_ScramblePassword(text.data() + at, length, key, chunk, &count);
    out.append(reinterpret_cast<const char*>(chunk), count);
  }
  return out;
}
bool decipherText(const uint8_t* data, size_t size, const char* key, std::string* text) {
  text->clear();
  for (size_t at = 0; at < size; at += kChunk + 1) {
    size_t length = std::min(kChunk + 1, size - at);
    if (length < 2) return false;
    char clear[WUB_PASSWORD_FIELD];
    size_t count = 0;
    if (WUB_UnscramblePassword(data + at, length, key, 0, clear, &count) != WUB_Success ||
        count != length - 1) {
      return false;
    }
    text->append(clear, count);
  }
  return true;
}

// What goes behind the block: the enciphered text, or without a key the
// text with its passwords masked.
std::string protectText(std::string_view text, const char* key) {
  std::string_view clear = text.substr(0, strnlen(text.data(), text.size()));
  if (key != nullptr) return encipherText(clear, key);
  return WUB_XML::maskedXML(clear.data(), static_cast<uint32_t>(clear.size()));
}

}  // namespace

void WUB_CopyField(char* field, size_t width, const char* text) {
  std::memset(field, 0, width);
  if (text != nullptr) std::memcpy(field, text, strnlen(text, width - 1));
}

std::vector<uint8_t> WUB_StoreRequestState(const WUB_RequestState& state, std::string_view text) {
  const char* key = WUB_PasswordKey();
  std::string stored = protectText(text, key);
  if (stored.size() > WUB_MAX_STORED_REQUEST) stored.clear();
  std::vector<uint8_t> record(WUB_REQUEST_BLOCK_SIZE + stored.size(), 0);
  uint8_t* block = record.data();
  put32(block, state.version);
  put32(block + 4, state.recordType);
  put32(block + 8, static_cast<uint32_t>(record.size()));
  put32(block + WUB_RS_TIMESTAMP, static_cast<uint32_t>(state.requestTimestamp));
  put32(block + WUB_RS_TIMESTAMP + 4, static_cast<uint32_t>(state.requestTimestamp >> 32));
  put32(block + WUB_RS_TEXT_OFFSET, stored.empty() ? 0 : WUB_REQUEST_BLOCK_SIZE);
  put32(block + WUB_RS_TEXT_LENGTH, static_cast<uint32_t>(stored.size()));
  put32(block + WUB_RS_FLAGS, state.requestFlags);
  put32(block + WUB_RS_FLAGS2, state.flags2);
  put32(block + WUB_RS_EXPIRY, static_cast<uint32_t>(state.expiryTime));
  put32(block + WUB_RS_RECORDS, state.recordsProcessed);
  std::memcpy(block + WUB_RS_TID, state.requestTID, 24);
  putText(block, WUB_RS_SERVICE, sizeof state.businessService, state.businessService);
  std::memcpy(block + WUB_RS_REQUESTOR_TID, state.requestorTID, 24);
  std::memcpy(block + WUB_RS_RESERVED, state.reserved, sizeof state.reserved);
  putText(block, WUB_RS_SOURCE_FILENAME, 256, state.sourceFilename);
  putText(block, WUB_RS_SOURCE_PATH, 256, state.sourcePath);
  putText(block, WUB_RS_SOURCE_BE, 256, state.sourceBE);
  putText(block, WUB_RS_SOURCE_USERID, 65, state.sourceUserid);
  putPassword(block, WUB_RS_SOURCE_PASSWORD, state.sourcePassword, key);
  putText(block, WUB_RS_DEST_FILENAME, 256, state.destinationFilename);
  putText(block, WUB_RS_DEST_PATH, 256, state.destinationPath);
  putText(block, WUB_RS_DEST_BE, 256, state.destinationBE);
  putText(block, WUB_RS_DEST_USERID, 65, state.destinationUserid);
  putPassword(block, WUB_RS_DEST_PASSWORD, state.destinationPassword, key);
  putText(block, WUB_RS_MESSAGE_ID, 80, state.messageID);
  if (!stored.empty()) std::memcpy(block + WUB_REQUEST_BLOCK_SIZE, stored.data(), stored.size());
  return record;
}

WUB_Status WUB_LoadRequestState(const uint8_t* record, size_t size, WUB_RequestState* state,
                                std::string* text) {
  *state = WUB_RequestState{};
  text->clear();
  if (record == nullptr || size < WUB_REQUEST_BLOCK_SIZE) return WUB_InvalidMsgFormat;
  const char* key = WUB_PasswordKey();
  WUB_RequestState s;
  s.version = get32(record);
  s.recordType = get32(record + 4);
  s.recordLength = get32(record + 8);
  s.requestTimestamp = get32(record + WUB_RS_TIMESTAMP) |
                       static_cast<uint64_t>(get32(record + WUB_RS_TIMESTAMP + 4)) << 32;
  s.textOffset = get32(record + WUB_RS_TEXT_OFFSET);
  s.textLength = get32(record + WUB_RS_TEXT_LENGTH);
  s.requestFlags = get32(record + WUB_RS_FLAGS);
  s.flags2 = get32(record + WUB_RS_FLAGS2);
  s.expiryTime = get32(record + WUB_RS_EXPIRY);
  s.recordsProcessed = get32(record + WUB_RS_RECORDS);
  if (s.recordLength < WUB_REQUEST_BLOCK_SIZE || s.recordLength > size ||
      s.textLength > WUB_MAX_STORED_REQUEST ||
      (s.textLength != 0 &&
       (s.textOffset < WUB_REQUEST_BLOCK_SIZE || s.textOffset > s.recordLength ||
        s.textLength > s.recordLength - s.textOffset))) {
    return WUB_InvalidMsgFormat;
  }
  std::memcpy(s.requestTID, record + WUB_RS_TID, 24);
  std::memcpy(s.requestorTID, record + WUB_RS_REQUESTOR_TID, 24);
  std::memcpy(s.reserved, record + WUB_RS_RESERVED, sizeof s.reserved);
  bool ok = getText(record, WUB_RS_SERVICE, sizeof s.businessService, s.businessService) &&
            getText(record, WUB_RS_SOURCE_FILENAME, 256, s.sourceFilename) &&
            getText(record, WUB_RS_SOURCE_PATH, 256, s.sourcePath) &&
            getText(record, WUB_RS_SOURCE_BE, 256, s.sourceBE) &&
            getText(record, WUB_RS_SOURCE_USERID, 65, s.sourceUserid) &&
            getPassword(record, WUB_RS_SOURCE_PASSWORD, key, s.sourcePassword) &&
            getText(record, WUB_RS_DEST_FILENAME, 256, s.destinationFilename) &&
            getText(record, WUB_RS_DEST_PATH, 256, s.destinationPath) &&
            getText(record, WUB_RS_DEST_BE, 256, s.destinationBE) &&
            getText(record, WUB_RS_DEST_USERID, 65, s.destinationUserid) &&
            getPassword(record, WUB_RS_DEST_PASSWORD, key, s.destinationPassword) &&
            getText(record, WUB_RS_MESSAGE_ID, 80, s.messageID);
  if (!ok) return WUB_InvalidMsgFormat;
  if (s.textLength != 0) {
    const uint8_t* stored = record + s.textOffset;
    if (key != nullptr) {
      if (!decipherText(stored, s.textLength, key, text)) return WUB_InvalidMsgFormat;
    } else {
      text->assign(reinterpret_cast<const char*>(stored), s.textLength);
    }
  }
  *state = s;
  return WUB_Success;
}
