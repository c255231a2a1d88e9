// An open report request for the model's tests: a table that keeps the
// rows it was given, with a row filter the test can set.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hozmodel/report_table.h"
#include "hozmodel/stat_ref.h"

namespace hoz::testing {

class FakeTable : public ReportTable {
 public:
  explicit FakeTable(size_t rowBytes) : rowBytes_(rowBytes) {}
  unsigned FilterRow(const void* row) override {
    return !filter || filter(std::string(static_cast<const char*>(row), rowBytes_)) ? 1 : 0;
  }
  unsigned AddRows(const void* rows, int count) override {
    const auto* bytes = static_cast<const char*>(rows);
    for (int i = 0; i < count; ++i)
      if (FilterRow(bytes + i * rowBytes_)) added.emplace_back(bytes + i * rowBytes_, rowBytes_);
    return 0;
  }
  int Level() const override { return level; }
  int ZoomDirection() const override { return zoom; }
  uint32_t Interval() const override { return interval; }

  std::function<bool(const std::string&)> filter;
  std::vector<std::string> added;
  int level = 0;
  int zoom = 0;
  uint32_t interval = 60;

 private:
  size_t rowBytes_;
};

class FakeSample : public hoz_Sample {
 public:
  FakeSample(int sampleType, int dataType, size_t rowBytes)
      : table(rowBytes), sampleType_(sampleType), dataType_(dataType) {}
  ~FakeSample() override {
    while (auto* request = static_cast<StatRef*>(requests.FirstObject())) delete request;
  }

  // A new request of the sample, on its list (the sample frees it).
  StatRef& NewRequest() {
    auto* request = new StatRef;
    request->DataType = dataType_;
    request->SampleType = sampleType_;
    request->requestItem.AddToList(&requests, 1, request);
    return *request;
  }

  ReportTable* Table() override { return &table; }
  int DataType() const override { return dataType_; }
  int SampleType() const override { return sampleType_; }
  int SubnodeCount() const override { return subnodes; }
  const char* BusinessFlow() const override { return flow.empty() ? nullptr : flow.c_str(); }
  int IsUAdvisor() const override { return uadvisor; }

  FakeTable table;
  int subnodes = 0;
  std::string flow;
  int uadvisor = 0;

 private:
  int sampleType_;
  int dataType_;
};

// The 32-bit little-endian number at the offset of a row.
inline int32_t RowNumber(const std::string& row, size_t offset) {
  uint32_t word = 0;
  for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(row[offset + i]);
  return static_cast<int32_t>(word);
}

inline std::string ReplyRowText(const std::string& row, size_t offset, size_t width) {
  std::string text = row.substr(offset, width);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace hoz::testing
