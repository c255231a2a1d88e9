// Helpers of the handle API's tests: the thread's last error, option
// records, and standalone XML messages.
#pragma once

#include <cstring>
#include <string>

#include "zemhf/zemhf.h"

namespace zemhf_test {

inline ZEMERROR lastError() {
  ZEMERROR error;
  std::memset(&error, 0, sizeof error);
  error.Signature = ZEMERROR_SIGNATURE;
  error.Version = 2;
  error.Error.Signature = error.Secondary.Signature = ZEMERRORINFO_SIGNATURE;
  error.Error.Version = error.Secondary.Version = 2;
  zemGetLastError(&error);
  return error;
}

inline uint32_t lastCode() { return lastError().Error.ReturnCode; }

// The detail text: what follows the first line of the built message.
inline std::string lastDetail() {
  const std::string message = lastError().Error.ErrorMessage;
  const size_t end = message.find(",\n");
  return end == std::string::npos ? message : message.substr(end + 2);
}

inline ZEMFLDOPT fieldOpt(uint32_t version, uint32_t options, uint32_t format = 0,
                          uint32_t property = 0) {
  return ZEMFLDOPT{ZEMFLDOPT_SIGNATURE, version, options, format, property};
}

inline ZEMMSGOPT msgOpt(uint32_t version, uint32_t options) {
  ZEMMSGOPT opt;
  std::memset(&opt, 0, sizeof opt);
  opt.Signature = ZEMMSGOPT_SIGNATURE;
  opt.Version = version;
  opt.Options = options;
  opt.Encoding.Signature = ZEMENC_SIGNATURE;
  opt.Encoding.Version = 2;
  return opt;
}

inline ZEMBUFFER buffer(char* storage, uint32_t size, uint32_t owner) {
  ZEMBUFFER record;
  std::memset(&record, 0, sizeof record);
  record.Signature = ZEMBUFFER_SIGNATURE;
  record.Version = 2;
  record.Buffer = storage;
  record.BufferLength = size;
  record.Owner = owner;
  record.Encoding.Signature = ZEMENC_SIGNATURE;
  record.Encoding.Version = 2;
  return record;
}

// A standalone XML message of the text; null on failure.
inline ZEMHANDLE parseXml(const std::string& xml) {
  ZEMMSGOPT opt = msgOpt(1, ZEMMSGOPT_STANDALONE);
  ZEMHANDLE message = nullptr;
  zemParseMessage(nullptr, xml.data(), static_cast<int32_t>(xml.size()), &opt, nullptr, &message);
  return message;
}

// Closes a message handle at the end of a scope.
class Closer {
 public:
  explicit Closer(ZEMHANDLE handle) : handle_(handle) {}
  Closer(const Closer&) = delete;
  Closer& operator=(const Closer&) = delete;
  ~Closer() {
    if (handle_) zemCloseHandle(&handle_, nullptr, nullptr);
  }
  ZEMHANDLE get() const { return handle_; }

 private:
  ZEMHANDLE handle_;
};

inline std::string getString(ZEMHANDLE handle, const char* name, const ZEMFLDOPT* opt = nullptr) {
  const char* value = nullptr;
  uint32_t length = 0;
  if (!zemGetString(handle, name, &value, &length, opt, nullptr)) return "#failed";
  return std::string(value, length);
}

}  // namespace zemhf_test
