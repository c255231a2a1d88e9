// The base of every record a work queue holds: a 24-byte message id (the
// TID for messages and user data), a 24-byte content id (20 zero bytes and a
// 32-bit little-endian kind or user-data identifier) and the encoded bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "yixfw320_export.h"

constexpr size_t kYixIdLength = 24;

class YIXFW320_EXPORT yixStorable {
 public:
  virtual ~yixStorable() = default;

  virtual int decode() = 0;
  virtual int encode() = 0;
  // Whether a cache that holds copies of a storage queue's records keeps
  // this one's copy past the unit of work that wrote it.
  virtual bool cachedPastCommit() const { return true; }

  const uint8_t* mid() const { return mid_; }
  const uint8_t* cid() const { return cid_; }
  void setMID(const uint8_t mid[kYixIdLength]);
  void setCIDBytes(const uint8_t cid[kYixIdLength]);
  void setCID(uint32_t kind);

  // Keeps a copy of the bytes in place of the encoded record.
  int setMsg(const uint8_t* bytes, size_t length);
  // Takes the bytes themselves in place of the encoded record.
  void setMsg(std::vector<uint8_t>&& bytes) { record_ = std::move(bytes); }
  const std::vector<uint8_t>& msg() const { return record_; }

 protected:
  yixStorable();
  yixStorable(const yixStorable&) = default;
  yixStorable& operator=(const yixStorable&) = default;
  // Replaces the encoded record with bytes built by encode.
  void takeMsg(std::vector<uint8_t> bytes) { record_ = std::move(bytes); }

 private:
  uint8_t mid_[kYixIdLength];
  uint8_t cid_[kYixIdLength];
  std::vector<uint8_t> record_;
};

// Bucket of a TID in the work queue's tables, 0 to 1012; 0 for null.
YIXFW320_EXPORT uint32_t yix_tid_hash(const uint8_t* tid);
