// Test records for the model: cached items holding bytes as the channel
// delivers them, a report request that keeps the rows its table took,
// and a clock the test moves.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "hozbase/cache_item.h"
#include "oslayer/clock.h"
#include "rows/row_fields.h"
#include "rows/row_request.h"

namespace hoz::testing {

// A cached record in its adding window: Close() ends the window, and the
// item is freed once no model structure holds it.
class HeldItem {
 public:
  HeldItem(const std::vector<unsigned char>& bytes, uint32_t dataType) {
    item_ = new CacheItem;
    item_->data = new unsigned char[bytes.empty() ? 1 : bytes.size()];
    if (!bytes.empty()) std::memcpy(item_->data, bytes.data(), bytes.size());
    item_->length = static_cast<uint32_t>(bytes.size());
    item_->dataType = dataType;
    BeginAddUsers(&item_);
  }
  ~HeldItem() { Close(); }
  HeldItem(const HeldItem&) = delete;
  HeldItem& operator=(const HeldItem&) = delete;
  CacheItem* get() const { return item_; }
  void Close() {
    if (open_) EndAddUsers(&item_);
    open_ = false;
  }

 private:
  CacheItem* item_;
  bool open_ = true;
};

// Keeps each row the filter lets through; the filter refuses rows whose
// bytes hold `refuse` (when set).
struct RowCapture {
  explicit RowCapture(size_t rowBytes) : bytes(rowBytes) {}
  RowRequest Request(int sampleType, int dataType = 0) {
    RowRequest request;
    request.originNode = "PAYROLL0001:hostA:UQ";
    request.startGroup = "GROUP1 extra";
    request.elementName = "PAYROLL";
    request.SampleType = sampleType;
    request.DataType = dataType;
    request.addRow = [this](const void* row) {
      const auto* at = static_cast<const unsigned char*>(row);
      std::string text(reinterpret_cast<const char*>(at), bytes);
      if (!refuse.empty() && text.find(refuse) != std::string::npos) return 0;
      rows.push_back(text);
      return 1;
    };
    return request;
  }
  uint32_t Word(size_t row, size_t offset) const {
    return RowWord(reinterpret_cast<const unsigned char*>(rows.at(row).data()), offset);
  }
  std::string Text(size_t row, size_t offset, size_t width) const {
    return rows.at(row).substr(offset, width);
  }
  // The text without its blank padding.
  std::string Trimmed(size_t row, size_t offset, size_t width) const {
    std::string text = Text(row, offset, width);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  size_t bytes;
  std::string refuse;
  std::vector<std::string> rows;
};

// The process clock, set by the test for as long as it lives.
class ManualClock {
 public:
  explicit ManualClock(uint32_t seconds, uint32_t millis = 0) : now_{seconds, millis} {
    osl::setClockForTesting([this] { return now_; });
  }
  ~ManualClock() { osl::setClockForTesting({}); }
  void Set(uint32_t seconds, uint32_t millis = 0) { now_ = osl::WallTime{seconds, millis}; }

 private:
  osl::WallTime now_;
};

}  // namespace hoz::testing
