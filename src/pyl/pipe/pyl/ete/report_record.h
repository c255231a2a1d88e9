// The record of a report in a block the connection keeps from one report
// of the kind to the next: a monitored request makes the same reports at
// every put and get, and the kept block spares each its allocation and
// release. The block is the connection's own memory
// (core/ete_kept_records.h), freed with its library blocks. A report made
// while its kind's block is held (an exit reporting from within a report)
// gets a library block of its own.
#pragma once

#include <cstdint>

#include "ete/library_block.h"
#include "pyl/pyl_types.h"

namespace pyl {
struct PylConnection;
struct PylEteKeptRecord;
}  // namespace pyl

namespace pyl::ete {

enum class ReportKind : uint32_t {
  Accumulated,
  Performance,
  PerformanceLevel4,
  PerformanceLevel3,
  InFlight,
  ClosedWorkflow,
};

class ReportRecord {
 public:
  ReportRecord(PylConnection& connection, ReportKind kind);
  ~ReportRecord();
  ReportRecord(const ReportRecord&) = delete;
  ReportRecord& operator=(const ReportRecord&) = delete;

  // size zero-filled bytes, as a new block has them; false with the
  // allocator's error recorded. A caller that writes the first written
  // bytes whole spares their zeroing.
  bool allocate(uint32_t size, uint32_t written = 0);
  void* get() const { return data_; }
  template <class T>
  T* as() const {
    return static_cast<T*>(data_);
  }

 private:
  bool reuseKept(uint32_t size, uint32_t written);

  PylEteKeptRecord* kept_;  // null while an outer report holds the kind's block
  LibraryBlock own_;
  void* data_ = nullptr;
};

}  // namespace pyl::ete
